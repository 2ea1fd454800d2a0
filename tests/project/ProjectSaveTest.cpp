// Saving the song from the window: Save and Save As, the label, the lyrics file beside the
// project, a failed save, and what waited for the save.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QKeyEvent>
#include <csignal>

#include "project/ProjectGather.h"
#include "project/format/ProjectReader.h"
#include "song/NoteCells.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpinBox.h"

namespace {

using namespace project_test;

class ProjectSave : public ProjectWindow {};

TEST_F(ProjectSave, SaveWritesTheWholeSongWithItsLyricsBesideIt) {
  f->TrackBarVol[3]->SetValue(62.5);
  f->TrackBarVol[4]->SetValue(63.5);
  f->UpDownBPM->SetValue(127.5);
  f->CBoxRoot[2]->SetItemIndex(40);
  f->ColorBoxTxt->SetItemIndex(-1);
  f->SpinDens[1]->SetValue(25.5);
  f->SpinWidth[3]->SetValue(9);
  f->Song.Settings.repeat = 3;
  f->Song.Settings.drum[6].solo = true;
  f->Song.Settings.drum[7].mute = true;
  f->SpBtnSolo[8]->SetIsPressed(true);  // pressed, but the song has it off
  f->BtnChSelect->Tag = 1;
  for (int c = 1; c <= 4; ++c) f->iSantChInstr[c] = static_cast<uint8_t>(c + 20);
  f->iChInstr[9] = 99;
  f->KeepSongPrograms();
  Note(1, 1, 1, 60, 1);
  f->Song.Cells.SetColor(song::MainCellNr(5, 1, 1), song::kAqua);
  f->Song.Cells.SetColor(song::OffBeatCellNr(8, 8, 16), song::kFuchsia);
  f->Song.Slot[3].Box = 5;
  f->Song.Slot[3].Led = 70;
  f->Song.Slot[4].Box = 0;  // written as an empty slot
  Lyrics("la la\nlu");
  f->sProjName = Path("Song.ztl");
  f->ProjChange = true;

  QTest::mouseClick(f->SpBtnSaveProj, Qt::LeftButton, {}, QPoint(2, 2));
  // The song is taken at once; the file is written on the file thread.
  EXPECT_EQ(f->LblProj->text(), "Saving project file \"Song.ztl\".");
  Settle();

  EXPECT_EQ(f->LblProj->text(), "Project : Song.ztl");
  EXPECT_FALSE(f->ProjChange);
  EXPECT_EQ(f->sTxtFileName, Path("Song.txt"));
  EXPECT_FALSE(f->TextModified);
  EXPECT_EQ(ReadAll(Path("Song.txt")), "la la\r\nlu");
  const QStringList lines = FileLines(Path("Song.ztl"));
  ASSERT_EQ(lines.size(), 3541);
  const std::pair<int, QString> expected[] = {
      {0, "Zentrillo7ProjectFile"},
      {33, "127.5"},
      {35, "21"},
      {38, "24"},
      {39, "0"},
      {43, "0"},  // channel 9's program is not written while channel select is on
      {52, "1"},
      {110, "-1"},
      {115, "62"},  // 62.5 and 63.5 rounded to the even neighbour
      {116, "64"},
      {149, "3"},
      {160, "0"},
      {171, ""},
      {172, Path("Song.txt")},
      {185, "26"},  // 25.5 to the even neighbour
      {197, "40"},
      {225, "9"},
      {265, "1"},
      {277, "1"},
      {287, "0"},
      {342, "4278255360"},
      {343, "60"},
      {344, "1"},
      {534, "4278255615"},
      {3413, "4294902015"},
      {3418, "70"},
      {3419, "5"},
      {3421, ""},
  };
  for (const auto& [line, text] : expected) EXPECT_EQ(lines.at(line), text) << "line " << line;

  // The file holds exactly the song the window shows.
  const project::ReadResult r = project::ReadProjectBytes(ReadAll(Path("Song.ztl")));
  ASSERT_TRUE(r.ok);
  project::ProjectValue shown = project::GatherProject(*f);
  shown.lyricsFile = Path("Song.txt");
  EXPECT_TRUE(r.value == shown);
  // The controls back to a new song's values, for the tests after this one.
  f->TrackBarVol[3]->SetValue(126);
  f->TrackBarVol[4]->SetValue(126);
  f->UpDownBPM->SetValue(130);
  f->CBoxRoot[2]->SetItemIndex(36);
  f->ColorBoxTxt->SetItemIndex(21);
  f->SpinDens[1]->SetValue(40);
  f->SpinWidth[3]->SetValue(17);
  f->Song.Settings.repeat = 0;
  f->BtnChSelect->Tag = 0;
  f->KeepSongPrograms();
  f->Song.Settings.drum[6].solo = false;
  f->Song.Settings.drum[7].mute = false;
  f->SpBtnSolo[8]->SetIsPressed(false);
}

TEST_F(ProjectSave, TheLyricsFileIsDeletedOnlyWhenTheProjectRecordedIt) {
  f->sProjName = Path("Song.ztl");
  Lyrics("words");
  ClickSave();
  ASSERT_TRUE(QFile::exists(Path("Song.txt")));

  f->MemoATxt->clear();
  ClickSave();
  EXPECT_FALSE(QFile::exists(Path("Song.txt")));
  EXPECT_EQ(FileLines(Path("Song.ztl")).at(172), "");
  EXPECT_TRUE(f->sTxtFileName.isEmpty());

  // A text file of the same name that no project recorded is the user's own.
  ASSERT_TRUE(WriteAll(Path("Notes.txt"), "my notes"));
  f->sProjName = Path("Notes.ztl");
  ClickSave();
  EXPECT_EQ(ReadAll(Path("Notes.txt")), "my notes");
}

TEST_F(ProjectSave, TimedLyricsLeaveTheLyricsFileAndItsLineAsTheyWere) {
  f->sProjName = Path("Song.ztl");
  Lyrics("my own words");
  ClickSave();
  f->PlayAKar = true;
  f->MemoATxt->setPlainText("timed / words");
  f->sTxtFileName.clear();
  ClickSave();
  EXPECT_EQ(ReadAll(Path("Song.txt")), "my own words");
  EXPECT_EQ(FileLines(Path("Song.ztl")).at(172), Path("Song.txt"));
  f->PlayAKar = false;
}

TEST_F(ProjectSave, AFailedSaveKeepsTheOldFileReportsItAndDropsWhatWaitedForIt) {
  f->sProjName = Path("Song.ztl");
  ClickSave();
  const QByteArray old = ReadAll(Path("Song.ztl"));
  Note(2, 3, 4, 50);
  f->ProjChange = true;
  f->WillOpenProj = true;
  f->sNewProjName = Path("Next.ztl");

  // The disk takes no more than a few bytes of the new file.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  QTest::mouseClick(f->SpBtnSaveProj, Qt::LeftButton, {}, QPoint(2, 2));
  f->WaitForProjectWrites();
  setrlimit(RLIMIT_FSIZE, &before);
  Settle();

  EXPECT_EQ(ReadAll(Path("Song.ztl")), old);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages.at(0).startsWith("Project file \"Song.ztl\" could not be saved."))
      << dialogs.messages.at(0).toStdString();
  EXPECT_EQ(f->LblProj->text(), "Project : Song.ztl");
  EXPECT_TRUE(f->ProjChange);
  EXPECT_FALSE(f->WillOpenProj);
  EXPECT_FALSE(f->WillCloseApp);
  EXPECT_TRUE(f->sNewProjName.isEmpty());
}

TEST_F(ProjectSave, ANameWithALineBreakIsRefusedBeforeAnythingIsWritten) {
  for (const bool inAudioFile : {false, true}) {
    SCOPED_TRACE(inAudioFile);
    dialogs.messages.clear();
    f->sProjName = inAudioFile ? Path("Song.ztl") : Path("Bad\nName.ztl");
    f->sOrigFile = inAudioFile ? QStringLiteral("/music/a\r\nb.ogg") : QString();
    f->WillCloseProj = true;
    ClickSave();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.at(0).startsWith("The project cannot be saved"));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(f->WillCloseProj);
    EXPECT_EQ(f->LblProj->text(), "Project :");
  }
  f->sOrigFile.clear();
}

TEST_F(ProjectSave, SaveAsForcesTheProjectExtensionAndAsksBeforeReplacing) {
  // An unnamed song goes through Save As.
  dialogs.QueueFile(Path("Song.mid"));
  ClickSave();
  EXPECT_EQ(f->sProjName, Path("Song.ztl"));
  EXPECT_EQ(FileLines(Path("Song.ztl")).size(), 3541);
  EXPECT_FALSE(QFile::exists(Path("Song.mid")));
  EXPECT_EQ(f->LblProj->text(), "Project : Song.ztl");

  struct Case {
    const char* answer;
    bool replaced;
  };
  for (const Case& c : {Case{"SpBtnNo", false}, Case{nullptr, false}, Case{"SpBtnYes", true}}) {
    SCOPED_TRACE(c.answer ? c.answer : "closed");
    ASSERT_TRUE(WriteAll(Path("Song.ztl"), "mine"));
    dialogs.modalTexts.clear();
    f->sProjName.clear();
    f->WillCloseProj = true;
    dialogs.QueueFile(Path("Song"));
    if (c.answer)
      dialogs.QueueClick(c.answer);
    else
      dialogs.QueueClose();
    ClickSave();
    ASSERT_EQ(dialogs.modalTexts.size(), 1);
    EXPECT_EQ(dialogs.modalTexts.at(0), "Do you want to replace existing file Song.ztl?");
    EXPECT_EQ(ReadAll(Path("Song.ztl")) == "mine", !c.replaced);
    // Unnamed still: the waiting close emptied the saved song, or the save did not happen.
    EXPECT_EQ(f->sProjName, QString());
    EXPECT_FALSE(f->WillCloseProj);  // carried on by the save, or dropped with it
    EXPECT_FALSE(f->DlgYes || f->DlgNo || f->DlgCancel);
  }

  // Cancelling the dialog drops what waited for the save.
  f->sProjName.clear();
  f->WillOpenProj = true;
  dialogs.QueueFile(QString());
  ClickSave();
  EXPECT_FALSE(f->WillOpenProj);
  EXPECT_TRUE(f->sProjName.isEmpty());
}

TEST_F(ProjectSave, TheSaveKeyAndTheBusyRefusal) {
  f->sProjName = Path("Song.ztl");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
  QCoreApplication::sendEvent(f->CBoxStyle, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier);
  QCoreApplication::sendEvent(f->CBoxStyle, &release);
  Settle();
  EXPECT_EQ(FileLines(Path("Song.ztl")).size(), 3541);

  QFile::remove(Path("Song.ztl"));
  f->AddProgress = true;
  ClickSave();
  EXPECT_EQ(dialogs.messages, QStringList{"Zentrillo is busy, please try again later."});
  EXPECT_FALSE(QFile::exists(Path("Song.ztl")));
  f->AddProgress = false;
}

TEST_F(ProjectSave, ACloseThatWaitedForTheSaveGoesOnOnceTheFileIsWritten) {
  f->sProjName = Path("Song.ztl");
  f->WillCloseProj = true;
  f->ProjChange = true;
  QTest::mouseClick(f->SpBtnSaveProj, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(f->WillCloseProj);
  EXPECT_TRUE(f->ProjectSaveRunning());
  Settle();
  EXPECT_FALSE(f->WillCloseProj);
  EXPECT_FALSE(f->ProjChange);
}

}  // namespace

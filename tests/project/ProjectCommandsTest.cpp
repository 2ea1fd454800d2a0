// The project panel's commands as a user runs them: close, delete, reset, undo and redo, open
// with unsaved changes and while playing, save on the closing question, and the undo history
// they leave in the temporary folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QKeyEvent>

#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "song/NoteCells.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

using namespace project_test;
using project::ProjectValue;

class ProjectCommands : public ProjectWindow {
 protected:
  void TearDown() override {
    f->AddProgress = false;
    ProjectWindow::TearDown();
  }
  QString Snapshot(int n) const { return f->UndoSnapshotPath(n); }
  QStringList Snapshots() const {
    f->WaitForProjectWrites();
    return QDir(f->sTempDir)
        .entryList({QStringLiteral("Zentrillo7Undo*")}, QDir::Files, QDir::Name);
  }
  // A song of one note at tempo 100, saved as `name` and opened.
  QString OpenedSong(const QString& name) {
    ProjectValue v;
    v.Song.Settings.tempo = 100;
    v.Song.Cells.SetColor(0, song::kLime);
    v.Song.Cells.SetNote(0, 60);
    const QString path = Write(name, v);
    f->ProjChange = false;
    Open(path);
    EXPECT_EQ(f->sProjName, path);
    return path;
  }
  void Edit(int cell) {
    ClickCell(cell);
    ASSERT_TRUE(test_support::SpinUntil([&] { return !f->TimerChanging->Enabled(); }));
    Settle();
  }
  void ExpectEmptyUnnamedSong() {
    EXPECT_TRUE(f->sProjName.isEmpty());
    EXPECT_EQ(f->LblProj->text(), "Project :");
    EXPECT_FALSE(f->ProjChange);
    f->CheckCellsUsed();
    EXPECT_FALSE(f->CellUsed);
    EXPECT_EQ(f->UpDownBPM->Value(), 130.0);
    EXPECT_FALSE(f->WillCloseProj || f->WillOpenProj || f->ClosingProj || f->NotWriteUndo);
    // Nothing but the blank song is left of the history.
    EXPECT_EQ(Snapshots(), QStringList{"Zentrillo7Undo1.ztl"});
    EXPECT_EQ(f->iUndoNrMax, 1);
    EXPECT_EQ(f->iUndoNr, 1);
    EXPECT_EQ(project::ReadProjectBytes(ReadAll(Snapshot(1))).value.Song.Cells.Color(0),
              song::kCadetBlue);
  }
};

TEST_F(ProjectCommands, CloseAsksForAChangedSongAndEachAnswerDoesItsPart) {
  struct Case {
    const char* answer;  // nullptr: the question closed without a button
    bool closed;
    bool saved;
  };
  const Case cases[] = {
      {"SpBtnYes", true, true},
      {"SpBtnNo", true, false},
      {"SpBtnCancel", false, false},
      {nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "closed");
    f->ProjChange = false;
    Click(f->SpBtnCloseProj);         // from an empty song
    Edit(song::MainCellNr(5, 1, 1));  // settled before any close comes
    f->ProjChange = true;
    QFile::remove(Path("Saved.ztl"));
    dialogs.modalTexts.clear();
    if (c.saved) dialogs.QueueFile(Path("Saved"));
    if (c.answer)
      dialogs.QueueClick(c.answer);
    else
      dialogs.QueueClose();
    Click(f->SpBtnCloseProj);
    EXPECT_EQ(dialogs.modalTexts, QStringList{"Do you want to save changes to project untitled?"});
    EXPECT_EQ(QFile::exists(Path("Saved.ztl")), c.saved);
    if (c.saved) {
      EXPECT_EQ(project::ReadProjectBytes(ReadAll(Path("Saved.ztl"))).value.Song.Cells.Color(64),
                song::kAqua);
    }
    if (c.closed) {
      ExpectEmptyUnnamedSong();
    } else {
      EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(5, 1, 1)), song::kAqua);
      EXPECT_TRUE(f->ProjChange);
      EXPECT_FALSE(f->WillCloseProj);
    }
  }
  EXPECT_EQ(dialogs.unscripted, 0);
}

TEST_F(ProjectCommands, CloseOfANamedSongEmptiesItAndItsHistoryWithoutAskingWhenUnchanged) {
  OpenedSong("Song.ztl");
  Edit(song::MainCellNr(6, 1, 1));
  ASSERT_EQ(f->iUndoNrMax, 3);
  ASSERT_TRUE(WriteAll(QDir(f->sTempDir).filePath("Other.tmp"), "x"));
  // An empty song with unsaved changes marked asks nothing.
  f->ClearAllCells();
  f->ProjChange = true;
  dialogs.modalTexts.clear();
  Click(f->SpBtnCloseProj);
  EXPECT_EQ(dialogs.modalTexts, QStringList());
  ExpectEmptyUnnamedSong();
  EXPECT_TRUE(QFile::exists(Path("Song.ztl")));
}

TEST_F(ProjectCommands, OpenWithUnsavedChangesAndYesSavesTheSongBeforeLoadingTheOther) {
  const QString song = OpenedSong("Song.ztl");
  ClickCell(song::MainCellNr(7, 2, 3));
  f->ProjChange = true;
  ProjectValue other;
  other.Song.Settings.tempo = 90;
  const QString otherPath = Write("Other.ztl", other);
  dialogs.QueueClick("SpBtnYes");
  Open(otherPath);
  EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to save changes to project Song.ztl?");
  EXPECT_EQ(
      project::ReadProjectBytes(ReadAll(song)).value.Song.Cells.Color(song::MainCellNr(7, 2, 3)),
      song::kAqua);
  EXPECT_EQ(f->sProjName, otherPath);
  EXPECT_EQ(f->UpDownBPM->Value(), 90.0);
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(7, 2, 3)), song::kCadetBlue);
  EXPECT_EQ(Snapshots(), (QStringList{"Zentrillo7Undo1.ztl", "Zentrillo7Undo2.ztl"}));
}

TEST_F(ProjectCommands, OpenWhilePlayingStopsAndTheStopLoadsTheProject) {
  const QString path = OpenedSong("Song.ztl");
  const QString next = Write("Next.ztl", ProjectValue());
  PlayingWithoutTicks();
  ASSERT_TRUE(f->IsPlaying());
  Open(next);
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_TRUE(steps.contains("CloseProj"));
  EXPECT_EQ(f->sProjName, next);
  EXPECT_EQ(f->Song.Cells.Color(0), song::kCadetBlue);
  EXPECT_FALSE(f->WillOpenProj);
  EXPECT_NE(path, next);
}

TEST_F(ProjectCommands, UndoAndRedoWalkTheSnapshotsAndStopAtBothEnds) {
  const QString path = OpenedSong("Song.ztl");
  const int hit = song::MainCellNr(5, 3, 3);
  Edit(hit);
  ASSERT_EQ(f->iUndoNrMax, 3);

  struct Step {
    int key;
    int current;          // iUndoNr afterwards
    const char* message;  // shown instead of a load
    uint32_t cell0, cellHit;
  };
  // The history of an opened project starts with the song as opened, not the blank song below.
  const Step walk[] = {
      {Qt::Key_F10, 2, nullptr, song::kLime, song::kCadetBlue},
      {Qt::Key_F10, 2, "Unable to undo.", song::kLime, song::kCadetBlue},
      {Qt::Key_F11, 3, nullptr, song::kLime, song::kAqua},
      {Qt::Key_F11, 3, "Unable to redo.", song::kLime, song::kAqua},
  };
  for (const Step& s : walk) {
    SCOPED_TRACE(s.current);
    dialogs.messages.clear();
    Key(s.key);
    EXPECT_EQ(dialogs.messages, s.message ? QStringList{s.message} : QStringList());
    EXPECT_EQ(f->iUndoNr, s.current);
    EXPECT_EQ(f->iUndoNrMax, 3);
    EXPECT_EQ(f->Song.Cells.Color(0), s.cell0);
    EXPECT_EQ(f->Song.Cells.Color(hit), s.cellHit);
    // The project keeps its name through the walk.
    EXPECT_EQ(f->sProjName, path);
    EXPECT_EQ(f->LblProj->text(), "Project : Song.ztl");
    EXPECT_FALSE(f->WillOpenProj || f->LoadUndoProj || f->ClosingProj || f->NotWriteUndo);
  }
  EXPECT_EQ(Snapshots().size(), 3);

  // A new edit after an undo takes the next number; undo then returns to the state before.
  Key(Qt::Key_F10);
  ASSERT_EQ(f->iUndoNr, 2);
  Edit(song::MainCellNr(8, 1, 1));
  EXPECT_EQ(f->iUndoNrMax, 4);
  EXPECT_EQ(f->iUndoNr, 4);
  Key(Qt::Key_F10);
  EXPECT_EQ(f->iUndoNr, 3);
  EXPECT_EQ(f->Song.Cells.Color(hit), song::kAqua);
}

// Undo and redo of button clicks: each step shows the solo, mute and chord its snapshot holds,
// and every track sounds as its buttons show.
TEST_F(ProjectCommands, UndoAndRedoOfSoloMuteAndChordClicksShowAndSoundAsTheSnapshotHeldThem) {
  OpenedSong("Song.ztl");
  auto clickAndKeep = [&](QWidget* b) {
    Click(b);
    ASSERT_TRUE(test_support::SpinUntil([&] { return !f->TimerChanging->Enabled(); }));
    Settle();
  };
  clickAndKeep(f->SpBtnSolo[3]);
  clickAndKeep(f->SpBtnChord[1]);
  clickAndKeep(f->SpBtnMute[7]);
  ASSERT_EQ(f->iUndoNrMax, 5);

  struct Step {
    int key;
    int current;
    bool solo3, chord1, mute7;
  };
  const Step walk[] = {
      {Qt::Key_F10, 4, true, true, false},   {Qt::Key_F10, 3, true, false, false},
      {Qt::Key_F10, 2, false, false, false}, {Qt::Key_F11, 3, true, false, false},
      {Qt::Key_F11, 4, true, true, false},   {Qt::Key_F11, 5, true, true, true},
  };
  for (const Step& s : walk) {
    SCOPED_TRACE(s.current);
    Key(s.key);
    ASSERT_EQ(f->iUndoNr, s.current);
    EXPECT_EQ(f->ItemSoloed(3), s.solo3);
    EXPECT_EQ(f->SpBtnSolo[3]->ImageIndex, s.solo3 ? 9 : 10);
    EXPECT_EQ(f->ItemMuted(7), s.mute7);
    EXPECT_EQ(f->SpBtnMute[7]->ImageIndex, s.mute7 ? 12 : 11);
    EXPECT_EQ(f->Song.Settings.melodic[1].chord, s.chord1 ? 1 : 0);
    EXPECT_EQ(f->PanelBtnChordTag[1].load(), s.chord1 ? 1 : 0);
    EXPECT_EQ(f->SpBtnChord[1]->ImageIndex, s.chord1 ? 13 : 14);
    for (int t = 1; t <= 12; ++t) {
      const bool sounds = !(s.mute7 && t == 7) && (!s.solo3 || t == 3);
      EXPECT_EQ(f->TrVol[t].load(), sounds ? f->TrackBarVol[t]->RoundedValue() : 0) << t;
    }
  }
}

// The same click made again after an undo is a new step; the snapshot below it holds the same
// song, so one press takes the click away and the next one says there is nothing left.
TEST_F(ProjectCommands, TheSameEditMadeAgainAfterAnUndoIsUndoneByOnePress) {
  OpenedSong("Song.ztl");
  const int hit = song::MainCellNr(5, 2, 7);
  Edit(hit);
  ASSERT_EQ(f->iUndoNrMax, 3);
  Key(Qt::Key_F10);
  ASSERT_EQ(f->iUndoNr, 2);
  ASSERT_EQ(f->Song.Cells.Color(hit), song::kCadetBlue);

  Edit(hit);
  EXPECT_EQ(f->iUndoNrMax, 4);
  EXPECT_EQ(f->iUndoNr, 4);
  EXPECT_EQ(project::ReadProjectBytes(ReadAll(Snapshot(4))).value.Song.Cells.Color(hit),
            song::kAqua);
  struct Step {
    int key;
    int current;
    const char* message;
    uint32_t cellHit;
  };
  const Step walk[] = {
      {Qt::Key_F10, 2, nullptr, song::kCadetBlue},  // past 3, which holds the song shown
      {Qt::Key_F10, 2, "Unable to undo.", song::kCadetBlue},
      {Qt::Key_F11, 3, nullptr, song::kAqua},
      {Qt::Key_F11, 3, "Unable to redo.", song::kAqua},  // 4 holds the song shown
  };
  for (const Step& s : walk) {
    SCOPED_TRACE(s.current);
    dialogs.messages.clear();
    Key(s.key);
    EXPECT_EQ(dialogs.messages, s.message ? QStringList{s.message} : QStringList());
    EXPECT_EQ(f->iUndoNr, s.current);
    EXPECT_EQ(f->Song.Cells.Color(0), song::kLime);
    EXPECT_EQ(f->Song.Cells.Color(hit), s.cellHit);
  }
}

TEST_F(ProjectCommands, UndoWhilePlayingStopsAndLoadsWithoutAsking) {
  OpenedSong("Song.ztl");
  Edit(song::MainCellNr(5, 1, 2));
  f->ProjChange = true;
  PlayingWithoutTicks();
  dialogs.modalTexts.clear();
  Click(f->SpBtnUndo);
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_EQ(dialogs.modalTexts, QStringList());
  EXPECT_EQ(f->iUndoNr, 2);
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(5, 1, 2)), song::kCadetBlue);
}

TEST_F(ProjectCommands, ChangedLyricsAreKeptAboveTheHistoryBeforeUndoAndTheOwnPathStays) {
  const QString path = OpenedSong("Song.ztl");
  Edit(song::MainCellNr(5, 1, 1));
  Lyrics("first line\nsecond");
  Click(f->SpBtnUndo);
  // The lyrics went into snapshot 4, then snapshot 2, the song as opened, was loaded.
  EXPECT_EQ(f->iUndoNrMax, 4);
  EXPECT_EQ(f->iUndoNr, 2);
  EXPECT_EQ(ReadAll(QDir(f->sTempDir).filePath("Zentrillo7Undo4.txt")), "first line\r\nsecond");
  EXPECT_TRUE(f->MemoATxt->toPlainText().isEmpty());
  Click(f->SpBtnRedo);
  EXPECT_EQ(f->iUndoNr, 3);
  EXPECT_TRUE(f->MemoATxt->toPlainText().isEmpty());
  Click(f->SpBtnRedo);
  EXPECT_EQ(f->iUndoNr, 4);
  EXPECT_EQ(f->MemoATxt->toPlainText(), "first line\nsecond");
  // The lyrics belong to the project, not to the snapshot's copy.
  EXPECT_EQ(f->sTxtFileName, Path("Song.txt"));
  EXPECT_EQ(f->sProjName, path);
}

TEST_F(ProjectCommands, UndoIsRefusedDuringALyricTimingRunAndForADamagedSnapshot) {
  OpenedSong("Song.ztl");
  Edit(song::MainCellNr(5, 1, 3));
  f->AddProgress = true;
  Click(f->SpBtnUndo);
  EXPECT_EQ(dialogs.messages, QStringList{"Zentrillo is busy, please try again later."});
  f->AddProgress = false;

  ASSERT_TRUE(WriteAll(Snapshot(2), "Zentrillo7ProjectFile\r\n"));
  dialogs.messages.clear();
  Click(f->SpBtnUndo);
  EXPECT_EQ(dialogs.messages, QStringList{"Invalid project file!"});
  EXPECT_EQ(f->iUndoNr, 3);
  EXPECT_EQ(f->Song.Cells.Color(song::MainCellNr(5, 1, 3)), song::kAqua);
  EXPECT_FALSE(f->WillOpenProj || f->LoadUndoProj);
}

TEST_F(ProjectCommands, TenEditsInABurstLeaveOneSnapshotOnTheThirdTickAfterTheLast) {
  f->iUndoNrMax = f->iUndoNr = 20;
  QFile::remove(Snapshot(21));
  QFile::remove(Snapshot(22));
  // The ticks are run here, so no real tick comes between the edits.
  for (int step = 1; step <= 10; ++step) {
    ClickCell(song::MainCellNr(5, 1, step));
    if (step % 3 == 0) f->TimerChangingTimer(f->TimerChanging);  // a tick inside the burst
  }
  f->TimerChangingTimer(f->TimerChanging);
  f->TimerChangingTimer(f->TimerChanging);
  EXPECT_EQ(f->iUndoNrMax, 20);
  EXPECT_TRUE(f->TimerChanging->Enabled());
  f->TimerChangingTimer(f->TimerChanging);
  EXPECT_FALSE(f->TimerChanging->Enabled());
  Settle();
  EXPECT_EQ(f->iUndoNrMax, 21);
  EXPECT_FALSE(QFile::exists(Snapshot(22)));
  const ProjectValue v = project::ReadProjectBytes(ReadAll(Snapshot(21))).value;
  for (int step = 1; step <= 10; ++step)
    EXPECT_EQ(v.Song.Cells.Color(song::MainCellNr(5, 1, step)), song::kAqua) << step;
}

TEST_F(ProjectCommands, ResetByHandPutsTheControlsBackAndKeepsTheSong) {
  const QString path = OpenedSong("Song.ztl");
  f->TrackBarVol[4]->SetValue(30);
  f->SpBtnSolo[3]->Click();
  f->SpBtnMute[7]->Click();
  f->Song.Settings.repeat = 4;
  ASSERT_EQ(f->SpBtnSolo[3]->ImageIndex, 9);
  const QStringList before = Snapshots();
  Click(f->SpBtnResetProj);
  ASSERT_TRUE(test_support::SpinUntil([&] { return !f->TimerChanging->Enabled(); }));
  Settle();
  EXPECT_EQ(f->UpDownBPM->Value(), 130.0);
  for (int t = 1; t <= 12; ++t) {
    EXPECT_EQ(f->TrackBarVol[t]->Value(), 126) << t;
    EXPECT_EQ(f->SpBtnSolo[t]->ImageIndex, 10) << t;
    EXPECT_EQ(f->SpBtnMute[t]->ImageIndex, 11) << t;
  }
  EXPECT_EQ(f->Song.Settings.repeat, 0);
  EXPECT_EQ(f->SpBtnRpt->text(), "PlayLength");
  EXPECT_EQ(f->SpBtnDly->text(), "Delay 1s");
  EXPECT_EQ(f->Song.Cells.Color(0), song::kLime);
  EXPECT_EQ(f->sProjName, path);
  EXPECT_EQ(Snapshots(), before);
  EXPECT_TRUE(f->ProjChange);  // the grid holds a note
}

TEST_F(ProjectCommands, DeleteRemovesTheProjectsFilesAfterAskingAndEmptiesTheSong) {
  dialogs.messages.clear();
  Click(f->SpBtnDeleteProj);
  EXPECT_EQ(dialogs.messages, QStringList{"No project file loaded."});
  f->AddProgress = true;
  f->sProjName = Path("Song.ztl");
  Click(f->SpBtnDeleteProj);
  EXPECT_EQ(dialogs.messages.last(), "Zentrillo is busy. Adding process is running.");
  f->AddProgress = false;

  struct Case {
    const char* project;
    const char* answer;
    QStringList gone, kept;
  };
  const Case cases[] = {
      {"Song.ztl", "SpBtnNo", {}, {"Song.ztl", "Song.txt"}},
      {"Song.ztl", nullptr, {}, {"Song.ztl", "Song.txt"}},  // closed without a button
      {"Song.ztl", "SpBtnYes", {"Song.ztl", "Song.txt"}, {"Song.pmo"}},
      {"Song.pmo", "SpBtnYes", {"Song.pmo"}, {"Song.ztl", "Song.txt"}},
  };
  for (const Case& c : cases) {
    const QString answer = c.answer ? c.answer : "closed";
    SCOPED_TRACE((c.project + (" " + answer)).toStdString());
    for (const char* name : {"Song.ztl", "Song.txt", "Song.pmo"})
      ASSERT_TRUE(WriteAll(Path(name), "x"));
    OpenedSong("Song.ztl");
    f->sProjName = Path(c.project);
    dialogs.modalTexts.clear();
    if (c.answer)
      dialogs.QueueClick(c.answer);
    else
      dialogs.QueueClose();
    Click(f->SpBtnDeleteProj);
    EXPECT_EQ(dialogs.modalTexts,
              QStringList{"Do you want to permanently delete project " + Path(c.project) + "?"});
    for (const QString& name : c.gone)
      EXPECT_FALSE(QFile::exists(Path(name))) << name.toStdString();
    for (const QString& name : c.kept) EXPECT_TRUE(QFile::exists(Path(name))) << name.toStdString();
    if (answer == "SpBtnYes") {
      ExpectEmptyUnnamedSong();
      EXPECT_TRUE(f->sTxtFileName.isEmpty());
    } else {
      EXPECT_EQ(f->sProjName, Path(c.project));
    }
  }
}

TEST_F(ProjectCommands, TheClosingQuestionsYesSavesTheSong) {
  const QString path = OpenedSong("Song.ztl");
  ClickCell(song::MainCellNr(9, 4, 4));
  f->ProjChange = true;
  dialogs.QueueClick("SpBtnYes");
  f->close();
  EXPECT_EQ(dialogs.modalTexts.last(), "Do you want to save changes to project Song.ztl?");
  // The file is written; the program would end once the result is back, which a test stops.
  f->WaitForProjectWrites();
  f->WillCloseApp = false;
  Settle();
  EXPECT_EQ(
      project::ReadProjectBytes(ReadAll(path)).value.Song.Cells.Color(song::MainCellNr(9, 4, 4)),
      song::kAqua);
  EXPECT_FALSE(f->ProjChange);
}

TEST_F(ProjectCommands, SaveAsByAClickOnTheNameAndSaveOfAnOlderFormatProject) {
  dialogs.QueueFile(Path("Named.mid"));
  QTest::mouseClick(f->LblProj, Qt::LeftButton, {}, QPoint(2, 2));
  Settle();
  EXPECT_EQ(f->sProjName, Path("Named.ztl"));
  EXPECT_EQ(FileLines(Path("Named.ztl")).size(), 3541);

  // A project opened from the older format is saved in that format, under its name, once the
  // user agrees to what the format leaves out (the new song's arrangement is not boxes 1 to 6).
  f->sProjName = Path("Old.pmo");
  dialogs.messages.clear();
  dialogs.modalTexts.clear();
  dialogs.QueueClick("SpBtnYes");
  ClickSave();
  Settle();
  ASSERT_EQ(dialogs.modalTexts.size(), 1);
  EXPECT_TRUE(dialogs.modalTexts[0].startsWith("Project Old.pmo is in the older format"));
  const QStringList old = FileLines(Path("Old.pmo"));
  ASSERT_EQ(old.size(), 1603);
  EXPECT_EQ(old[0], "Tunewrack2ProjectFile");
  EXPECT_TRUE(dialogs.messages.isEmpty());
  f->sProjName.clear();
}

TEST_F(ProjectCommands, AWindowWithoutATemporaryFolderWritesNoSnapshot) {
  QTemporaryDir cwd;
  const QString oldCwd = QDir::currentPath();
  const QString temp = f->sTempDir;
  ASSERT_TRUE(QDir::setCurrent(cwd.path()));
  f->sTempDir.clear();
  f->WriteUndoProj = true;
  f->SaveUndoProj();
  f->sUndoProjName = QStringLiteral("Zentrillo7Undo1.ztl");
  f->WriteUndoFile();
  Settle();
  EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::Files).isEmpty());
  f->sTempDir = temp;
  QDir::setCurrent(oldCwd);
}

}  // namespace

// Older project files on the window: opened through the Open button, saved back in their own
// format, the question before the format drops part of a song, and failed saves.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <csignal>

#include "project/ProjectGather.h"
#include "project/format/ProjectWriter.h"
#include "project/oldformat/OldProjectFile.h"
#include "song/NoteCells.h"
#include "tests/audiofile/AudioFileFixture.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpinBox.h"

namespace {

using namespace project_test;
using song::MainCellNr;
using song::OffBeatCellNr;

QString Golden(const char* name) {
  return QDir(QStringLiteral(ZT_OLDFORMAT_DATA)).filePath(QString::fromLatin1(name));
}

class OldProject : public ProjectWindow {
 protected:
  void SetUp() override {
    ProjectWindow::SetUp();
    song = CrLfLines(ReadAll(Golden("Song.pmo")));
    ASSERT_EQ(song.size(), 1603);
    song[58].clear();  // the golden song's audio file is nowhere on this machine
    // A blank song of the current format, loaded the way a user opens one.
    Open(Write("Start.ztl", project::WriteProjectBytes(project::ProjectValue())));
    dialogs.messages.clear();
    dialogs.modalTexts.clear();
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = Path(name);
    EXPECT_TRUE(WriteAll(path, bytes));
    return path;
  }
  QString WriteSong(const QString& name, const QStringList& lines) {
    return Write(name, JoinCrLf(lines));
  }
  void Open(const QString& path) {
    if (!f->ProjChange) f->ClearAllCells();  // as closing the song leaves the grid
    dialogs.QueueFile(path);
    QTest::mouseClick(f->SpBtnOpenProj, Qt::LeftButton, {}, QPoint(2, 2));
    Settle();
  }
  // The Save command of a ".pmo" project.
  void Save() {
    f->WriteOldProjFile();
    Settle();
  }

  QStringList song;  // the golden song, without an audio file
};

TEST_F(OldProject, OpenShowsTheSixBoxesAndSaveWritesTheFileBackUnchanged) {
  const QString path = WriteSong("Song.pmo", song);
  out->Clear();
  // How the progress box looks while the volumes are set.
  QString caption;
  int height = 0;
  const ui::Handler volumeChange = f->TrackBarAVol->OnChange;
  f->TrackBarAVol->OnChange = [&](QObject* s) {
    if (FormStart->isVisible()) caption = FormStart->windowTitle(), height = FormStart->height();
    volumeChange(s);
  };
  Open(path);
  f->TrackBarAVol->OnChange = volumeChange;
  EXPECT_EQ(caption, "Loading file ...");
  EXPECT_EQ(height, 50);

  EXPECT_EQ(dialogs.messages, QStringList());
  EXPECT_EQ(dialogs.modalTexts, QStringList());
  EXPECT_EQ(f->sProjName, path);
  EXPECT_EQ(f->LblProj->text(), "Project : Song.pmo");
  EXPECT_FALSE(f->ProjChange);
  EXPECT_FALSE(f->WillOpenProj);
  EXPECT_TRUE(f->sNewProjName.isEmpty());
  EXPECT_EQ(f->iUndoNrMax, 2);  // a new history: the closed song's blank, then this one
  EXPECT_TRUE(QFile::exists(f->sUndoProjName));
  EXPECT_FALSE(FormStart->isVisible());
  EXPECT_EQ(FormStart->windowTitle(), "Zentrillo dialog");
  EXPECT_EQ(FormStart->height(), 160);
  // Settings: every key box takes the one key; the roots of tracks 2 to 4 are note numbers.
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(f->CBoxKey[t]->currentIndex(), 1) << t;
  EXPECT_EQ(f->CBoxRoot[1]->ItemIndex(), 40);
  EXPECT_EQ(f->CBoxRoot[2]->ItemIndex(), 36);
  EXPECT_EQ(f->CBoxRoot[3]->ItemIndex(), 48);
  EXPECT_EQ(f->Root[4], 36);
  for (int t : {1, 3, 4}) EXPECT_EQ(f->SpinWidth[t]->Value(), 12) << t;
  for (int t : {1, 4}) EXPECT_EQ(f->SpinDens[t]->Value(), 25) << t;
  EXPECT_EQ(f->Song.Settings.repeat, 3);
  EXPECT_EQ(f->SpBtnRpt->text(), "3x");
  EXPECT_EQ(f->UpDownBPM->Value(), 127.5);
  EXPECT_EQ(f->TrackBarAVol->Value(), 10000);
  EXPECT_EQ(f->TrackBarVol[1]->Value(), 126);
  EXPECT_EQ(f->TrackBarVol[2]->Value(), 0);
  EXPECT_EQ(f->CBoxInstrTr[4]->ItemIndex(), 127);
  EXPECT_EQ(f->CBoxDrum[6]->ItemIndex(), 60);
  // Cells.
  struct NoteCase {
    int cell;
    int note;
    const char* hint;
  } notes[] = {{MainCellNr(1, 1, 1), 60, "C4"},
               {MainCellNr(1, 1, 2), 61, "C4# / D4b"},
               {MainCellNr(2, 3, 7), 12, "C0"},
               {MainCellNr(4, 6, 16), 128, "G9# / A9b"}};
  for (const NoteCase& c : notes) {
    SCOPED_TRACE(c.hint);
    EXPECT_EQ(f->Song.Cells.Color(c.cell), kLime);
    EXPECT_EQ(f->Song.Cells.NoteNumber(c.cell), c.note);
    EXPECT_EQ(f->Song.Cells.Hint(c.cell), c.hint);
    EXPECT_EQ(f->Song.Cells.Key(c.cell), 1);
  }
  EXPECT_EQ(f->Song.Cells.Color(MainCellNr(1, 1, 3)), kCadetBlue);
  EXPECT_EQ(f->Song.Cells.Color(MainCellNr(5, 1, 1)), kAqua);
  EXPECT_EQ(f->Song.Cells.Color(OffBeatCellNr(5, 1, 1)), kFuchsia);
  EXPECT_EQ(f->Song.Cells.Color(1919), kFuchsia);
  EXPECT_EQ(f->Song.Cells.Color(1151), kAqua);
  EXPECT_EQ(f->Song.Cells.Color(MainCellNr(5, 1, 2)), kCadetBlue);
  // Boxes 1 to 6 play in slots 1 to 6, the rest are empty.
  for (int k = 1; k <= 60; ++k) {
    EXPECT_EQ(f->Song.Slot[k].Box, k <= 6 ? k : 0) << k;
    EXPECT_EQ(f->Song.Slot[k].Led, k <= 6 ? 0 : 30) << k;
  }
  EXPECT_EQ(f->SelManBxs, 6);
  // Channels 16 down to 1 are silenced and set up; channel 1 stays the current one.
  // (Each channel's set-up also silences all sixteen in a row; those bursts are left out.)
  const std::vector<int> offs = AllNotesOffChannels();
  const std::vector<int> all = Channels1To16();
  std::vector<int> single;
  for (auto i = offs.begin(); i != offs.end();) {
    if (offs.end() - i >= 16 && std::equal(all.begin(), all.end(), i)) {
      i += 16;
      continue;
    }
    single.push_back(*i++);
  }
  const std::vector<int> down = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  ASSERT_GE(single.size(), down.size());
  EXPECT_EQ(std::vector<int>(single.end() - 16, single.end()), down);
  EXPECT_EQ(f->FChannel, 1);
  EXPECT_TRUE(f->SpBtnTrack[1]->IsPressed());
  int program = -1;  // the last program change of channel 1: track 1's instrument
  for (const Bytes& m : out->Sent())
    if (m.size() >= 2 && m[0] == 0xC0) program = m[1];
  EXPECT_EQ(program, 5);

  QFile::remove(path);
  Save();
  EXPECT_EQ(dialogs.messages, QStringList());
  EXPECT_EQ(dialogs.modalTexts, QStringList());  // nothing the format cannot keep
  EXPECT_EQ(ReadAll(path), JoinCrLf(song));

  // The user adds a drum hit, saves and opens the file again.
  ClickCell(MainCellNr(7, 2, 3));
  ASSERT_EQ(f->Song.Cells.Color(MainCellNr(7, 2, 3)), kAqua);
  f->ProjChange = true;
  Save();
  EXPECT_FALSE(f->ProjChange);
  EXPECT_EQ(f->LblProj->text(), "Project : Song.pmo");
  Open(path);
  EXPECT_EQ(f->Song.Cells.Color(MainCellNr(7, 2, 3)), kAqua);
  EXPECT_EQ(f->Song.Cells.Color(MainCellNr(1, 1, 1)), kLime);
}

TEST_F(OldProject, RefusedFilesLeaveTheOpenSongAsItWas) {
  auto with = [this](int line, const char* text) {
    QStringList lines = song;
    lines[line] = QString::fromUtf8(text);
    return JoinCrLf(lines);
  };
  QStringList shorter = song;
  shorter.removeLast();
  QStringList longer = song;
  longer << "0";
  QByteArray lf = JoinCrLf(song);
  lf.replace("\r\n", "\n");
  struct Case {
    const char* what;
    QByteArray bytes;
    bool loads;
  } cases[] = {
      {"1602 lines", JoinCrLf(shorter), false},
      {"1604 lines", JoinCrLf(longer), false},
      {"the header in other case", with(0, "tunewrack2projectfile"), false},
      {"a settings line 12a", with(3, "12a"), false},
      {"a note line x", with(70, "x"), false},
      {"the first header", with(0, "TunewrackProjectFile"), true},
      {"a signature", "\xEF\xBB\xBF" + JoinCrLf(song), true},
      {"LF only", lf, true},
      {"a tempo 127,5", with(6, "127,5"), true},
      {"a drum line x", with(450, "x"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The song in the window: a note, a tempo and unsaved changes.
    f->ProjChange = false;
    Open(Path("Start.ztl"));
    Note(2, 1, 3, 62);
    f->UpDownBPM->SetValue(100);
    f->ProjChange = true;
    const project::ProjectValue before = project::GatherProject(*f);
    const int snapshots = f->iUndoNrMax;
    dialogs.messages.clear();
    dialogs.modalTexts.clear();
    if (c.loads) dialogs.QueueClick("SpBtnNo");  // the question about the unsaved changes

    Open(Write("Other.pmo", c.bytes));
    EXPECT_EQ(dialogs.unscripted, 0);
    EXPECT_FALSE(f->WillOpenProj);
    EXPECT_TRUE(f->sNewProjName.isEmpty());
    if (c.loads) {
      EXPECT_EQ(dialogs.messages, QStringList());
      EXPECT_EQ(f->sProjName, Path("Other.pmo"));
      EXPECT_EQ(f->UpDownBPM->Value(), 127.5);
      EXPECT_EQ(f->Song.Cells.Color(MainCellNr(1, 1, 1)), kLime);
      EXPECT_EQ(f->iUndoNrMax, 2);  // a new history: the closed song's blank, then this one
    } else {
      EXPECT_EQ(dialogs.messages, QStringList{"Invalid project file!"});
      EXPECT_EQ(dialogs.modalTexts, QStringList());  // refused before anything is asked
      EXPECT_EQ(project::GatherProject(*f), before);
      EXPECT_TRUE(f->ProjChange);
      EXPECT_EQ(f->sProjName, Path("Start.ztl"));
      EXPECT_EQ(f->iUndoNrMax, snapshots);
    }
  }
  // The drum line "x", opened last, was a hit on its off-beat cell.
  EXPECT_EQ(f->Song.Cells.Color(oldformat::LineCell(450)), kFuchsia);
}

TEST_F(OldProject, ValuesOutsideTheirControlsLeaveTheControlsOrAreClamped) {
  f->CBoxRoot[2]->SetItemIndex(20);
  f->CBoxKey[1]->setCurrentIndex(0);
  const int root3 = f->CBoxRoot[3]->ItemIndex();
  QStringList lines = song;
  lines[2] = "5";                      // no such key: the key boxes stay, the notes take theirs
  lines[3] = "-1";                     // a width of 255, clamped to 24
  lines[5] = "0";                      // repeats on without a count
  lines[6] = "1" + QString(50, u'0');  // a tempo beyond any float, clamped to 220
  lines[8] = "5";                      // a bar at -5, clamped to 0
  lines[20] = "128";                   // no such instrument
  lines[59] = "0";                     // track 2 keeps its root
  lines[60] = "4000";                  // no such root
  lines[64] = "200";                   // no note the grid can name: the cell stays empty
  lines[65] = "11";
  Open(WriteSong("Odd.pmo", lines));
  EXPECT_EQ(dialogs.messages, QStringList());
  EXPECT_EQ(f->CBoxKey[1]->currentIndex(), 0);
  EXPECT_EQ(f->Song.Cells.Key(MainCellNr(1, 1, 1)), 0);
  EXPECT_EQ(f->SpinWidth[1]->Value(), 24);
  EXPECT_EQ(f->Song.Settings.repeat, 0);
  EXPECT_EQ(f->SpBtnRpt->text(), "PlayLength");
  EXPECT_EQ(f->UpDownBPM->Value(), 220);
  EXPECT_EQ(f->TrackBarVol[1]->Value(), 0);
  EXPECT_EQ(f->CBoxInstrTr[1]->ItemIndex(), 0);
  EXPECT_EQ(f->CBoxRoot[2]->ItemIndex(), 20);
  EXPECT_EQ(f->CBoxRoot[3]->ItemIndex(), root3);
  EXPECT_EQ(f->Song.Cells.Color(MainCellNr(1, 1, 2)), kCadetBlue);
  EXPECT_EQ(f->Song.Cells.Color(MainCellNr(1, 1, 3)), kCadetBlue);
  EXPECT_EQ(f->sProjName, Path("Odd.pmo"));
}

TEST_F(OldProject, TheAudioFileOpensAndAMissingOrOtherFileIsReportedWhileTheLoadGoesOn) {
  ASSERT_TRUE(WriteAll(Path("Notes.txt"), "not audio"));
  ASSERT_TRUE(WriteWave(Path("Tune.WAV"), 60000));
  struct Case {
    QString audio;
    const char* message;  // nullptr: the file opens
  } cases[] = {{Path("Gone.ogg"), "Audio file could not be found!"},
               {Path("Notes.txt"), "Invalid audio file format."},
               {Path("Tune.WAV"), nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.audio.toStdString());
    dialogs.messages.clear();
    QStringList lines = song;
    lines[58] = c.audio;
    Open(WriteSong("Audio.pmo", lines));
    EXPECT_EQ(dialogs.messages, c.message ? QStringList{c.message} : QStringList());
    EXPECT_EQ(f->sOrigFile, c.message ? QString() : c.audio);
    EXPECT_EQ(f->sProjName, Path("Audio.pmo"));
    EXPECT_EQ(f->Song.Cells.Color(MainCellNr(4, 6, 16)), kLime);
    EXPECT_EQ(f->UpDownBPM->Value(), 127.5);
  }
  // The open audio file is saved with the song.
  EXPECT_EQ(f->sExt1, ".wav");
  Save();
  EXPECT_EQ(CrLfLines(ReadAll(Path("Audio.pmo"))).at(58), Path("Tune.WAV"));
  f->SpBtnCloseAClick(f->SpBtnCloseA);
}

TEST_F(OldProject, SaveAsksBeforeTheFormatDropsPartOfTheSong) {
  const QString question =
      "Project Song.pmo is in the older format, which cannot keep boxes g and h, the song "
      "arrangement, rests, lyrics, samples, the delay, solo and mute, pans, modulation, the "
      "percussion volume, the equalizer, chord modes, the keys of tracks 2 to 4, the widths and "
      "densities of tracks 3 "
      "and 4, the drum sequences and densities, the lyrics timing or the recording volume. Save "
      "it in the older format anyway?";
  struct Case {
    const char* answer;  // nullptr: the dialog is closed
    bool older;          // Song.pmo is written
    bool current;        // Song.ztl is written
  } cases[] = {{"SpBtnYes", true, false}, {"SpBtnNo", false, true}, {nullptr, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "closed");
    const QString path = WriteSong("Song.pmo", song);
    QFile::remove(Path("Song.ztl"));
    f->ProjChange = false;
    Open(path);
    Note(1, 7, 1, 64);  // box g
    f->ProjChange = true;
    f->WillOpenProj = true;  // an open waits for the save
    f->sNewProjName = Path("Start.ztl");
    const QByteArray old = WriteAll(path, "mine") ? QByteArray("mine") : QByteArray();
    dialogs.modalTexts.clear();
    if (c.answer)
      dialogs.QueueClick(c.answer);
    else
      dialogs.QueueClose();
    if (c.current) dialogs.QueueFile(Path("Song"));
    Save();
    ASSERT_EQ(dialogs.modalTexts.size(), 1);
    EXPECT_EQ(dialogs.modalTexts.at(0), question);
    EXPECT_EQ(ReadAll(path) != old, c.older);
    if (c.older) {
      EXPECT_EQ(CrLfLines(ReadAll(path)), song);  // box g is not in the file
    }
    EXPECT_EQ(QFile::exists(Path("Song.ztl")), c.current);
    EXPECT_FALSE(f->WillOpenProj);  // carried on by the save, or dropped with it
    // The waiting open ran after a save, and did not after Cancel.
    EXPECT_EQ(f->sProjName, c.answer ? Path("Start.ztl") : path);
    EXPECT_FALSE(f->DlgYes || f->DlgNo || f->DlgCancel);
  }
  // A song the format holds whole is saved without a question.
  f->ProjChange = false;
  Open(WriteSong("Song.pmo", song));
  Note(1, 6, 1, 64);
  dialogs.modalTexts.clear();
  Save();
  EXPECT_EQ(dialogs.modalTexts, QStringList());
  EXPECT_EQ(CrLfLines(ReadAll(Path("Song.pmo"))).at(63 + 80), "64");
}

TEST_F(OldProject, AFailedSaveKeepsTheOldFileAndTheChangesAndDropsWhatWaited) {
  QTemporaryDir locked;
  const QString path = QDir(locked.path()).filePath("Song.pmo");
  ASSERT_TRUE(WriteAll(path, JoinCrLf(song)));
  Open(path);
  Note(1, 2, 1, 70);
  f->ProjChange = true;
  f->WillCloseProj = true;
  f->WillCloseApp = true;
  ASSERT_TRUE(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner));
  // The superuser writes into any folder: for it the disk takes no more than a few bytes.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  if (geteuid() == 0) {
    rlimit small = before;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  dialogs.messages.clear();
  Save();
  setrlimit(RLIMIT_FSIZE, &before);
  QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages.at(0).startsWith("Cannot create file \"" + path + "\". "))
      << dialogs.messages.at(0).toStdString();
  EXPECT_EQ(CrLfLines(ReadAll(path)), song);
  EXPECT_TRUE(f->ProjChange);
  EXPECT_EQ(f->LblProj->text(), "Project : Song.pmo");
  EXPECT_FALSE(f->WillCloseProj);
  EXPECT_FALSE(f->WillCloseApp);
  EXPECT_FALSE(f->WillOpenProj);
  EXPECT_EQ(f->sProjName, path);

  // An audio file whose name holds a line break is refused before anything is written.
  f->sOrigFile = QStringLiteral("/music/a\nb.ogg");
  dialogs.messages.clear();
  Save();
  f->sOrigFile.clear();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages.at(0).startsWith("The project cannot be saved"));
  EXPECT_EQ(CrLfLines(ReadAll(path)), song);
}

TEST_F(OldProject, YesToTheClosingQuestionSavesAndEndsTheProgramOnce) {
  const QString path = WriteSong("Song.pmo", song);
  Open(path);
  Note(1, 1, 5, 67);
  f->ProjChange = true;
  // The Save button's dispatch for a ".pmo" project.
  f->SpBtnSaveProj->OnClick = [this](QObject*) { f->WriteOldProjFile(); };
  dialogs.QueueClick("SpBtnYes");
  EXPECT_THROW(f->SpBtnClose->Click(), test_support::ProcessEnded);
  EXPECT_EQ(steps, (QStringList{"AskToSave", "ShutDownApp"}));
  EXPECT_EQ(CrLfLines(ReadAll(path)).at(67), "67");
}

}  // namespace

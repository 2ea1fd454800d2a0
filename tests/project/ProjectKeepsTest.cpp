// Nothing the user made is lost on Open, Save, Close and Delete: a file read before a question
// is not applied after it, files the program could not use or read are still named and left
// alone by the next save, the older format asks before it drops settings, Delete removes the
// files that are open, Save As asks before it replaces another song's lyrics, huge files and
// lines are refused quickly, and an untouched project is written back byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>

#include "project/OldProject.h"
#include "project/format/ProjectFiles.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "project/oldformat/OldProjectFile.h"
#include "song/NoteCells.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

using namespace project_test;
using project::ProjectValue;

class ProjectKeeps : public ProjectWindow {
 protected:
  void TearDown() override {
    for (const QString& path : restore)
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ProjectWindow::TearDown();
  }
  // A click on a cell, and the wait for the snapshot that marks the song as changed.
  void Edit(int cell) {
    ClickCell(cell);
    ASSERT_TRUE(test_support::SpinUntil([&] { return !f->TimerChanging->Enabled(); }));
    Settle();
  }
  ProjectValue Read(const QString& path) {
    const project::ReadResult r = project::ReadProjectBytes(ReadAll(path));
    EXPECT_TRUE(r.ok) << path.toStdString();
    return r.value;
  }
  // Writes `old` as an older-format project and opens it; returns the file's bytes.
  QByteArray OpenOlder(const oldformat::OldProjectValue& old, const QString& older) {
    const QByteArray bytes = oldformat::WriteOldProjectBytes(old);
    EXPECT_TRUE(WriteAll(older, bytes));
    Open(older);
    EXPECT_EQ(f->sProjName, older);
    return bytes;
  }
  QStringList restore;  // files made unreadable, given back to the test's folder at the end
};

// Change song A, open A itself and answer the question: what is shown afterwards is what is on
// disk, and the next F9 writes it again.
TEST_F(ProjectKeeps, OpenOfTheOpenSongShowsWhatIsOnDiskAfterTheQuestion) {
  const int drum = song::MainCellNr(5, 1, 1);
  ProjectValue v;
  v.Song.Settings.tempo = 100;
  const QString song = Write("A.ztl", v);
  Open(song);
  ASSERT_EQ(f->sProjName, song);

  // Yes: the changes are saved, and the song opened again is the saved one.
  Edit(drum);
  ASSERT_TRUE(f->ProjChange);
  dialogs.QueueClick("SpBtnYes");
  Open(song);
  EXPECT_EQ(Read(song).Song.Cells.Color(drum), song::kAqua);
  EXPECT_EQ(f->Song.Cells.Color(drum), song::kAqua)
      << "the song read before the question came back";
  Key(Qt::Key_F9);
  EXPECT_EQ(Read(song).Song.Cells.Color(drum), song::kAqua);

  // Cancel, then the file changes on disk: the next open reads it again.
  Edit(song::MainCellNr(6, 1, 1));
  dialogs.QueueClick("SpBtnCancel");
  Open(song);
  EXPECT_EQ(f->sProjName, song);
  ProjectValue changed = Read(song);
  changed.Song.Settings.tempo = 120;
  Write("A.ztl", changed);
  dialogs.QueueClick("SpBtnNo");
  Open(song);
  EXPECT_EQ(f->UpDownBPM->Value(), 120.0);
  EXPECT_EQ(dialogs.unscripted, 0);
}

// A lyrics file that is there but cannot be read: its reason is told, and no save replaces or
// removes it.
TEST_F(ProjectKeeps, LyricsFileThatCannotBeReadIsToldAndLeftAlone) {
  const QString lyrics = Path("Song.txt");
  if (::getuid() == 0) {
    // Root reads any file: a link to a file whose reading fails stands for a failing disk.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), lyrics));
  } else {
    ASSERT_TRUE(WriteAll(lyrics, "Words\r\n"));
    ASSERT_TRUE(QFile::setPermissions(lyrics, {}));
    restore << lyrics;
  }
  ProjectValue v;
  v.lyricsFile = lyrics;
  const QString song = Write("Song.ztl", v);
  dialogs.messages.clear();
  Open(song);
  ASSERT_EQ(f->sProjName, song);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith("Lyrics file \"Song.txt\" could not be read. "))
      << dialogs.messages[0].toStdString();
  EXPECT_GT(dialogs.messages[0].size(),
            QString("Lyrics file \"Song.txt\" could not be read. ").size());

  // F9 with the editor empty: the project still names the file, which stays as it was.
  Edit(song::MainCellNr(5, 1, 1));
  Key(Qt::Key_F9);
  EXPECT_FALSE(f->ProjChange);
  EXPECT_EQ(Read(song).Song.Cells.Color(song::MainCellNr(5, 1, 1)), song::kAqua);
  EXPECT_EQ(Read(song).lyricsFile, lyrics);
  EXPECT_TRUE(QFileInfo(lyrics).isSymLink() ||
              QFileInfo(lyrics).permissions() == QFile::Permissions{});
  EXPECT_TRUE(QFileInfo::exists(lyrics));

  // Text typed into the editor would replace the file: that save is refused with its reason.
  Lyrics(QStringLiteral("New words"));
  dialogs.messages.clear();
  Key(Qt::Key_F9);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains("Song.txt")) << dialogs.messages[0].toStdString();
  EXPECT_TRUE(QFileInfo(lyrics).isSymLink() ||
              QFileInfo(lyrics).permissions() == QFile::Permissions{});
}

// An audio file and a sample that are not there now stay named in the file until the user
// closes them, in the current and the older format.
TEST_F(ProjectKeeps, FilesThatAreNotThereStayNamedUntilTheUserClosesThem) {
  const QString audio = Path("Unmounted/Take.wav");
  const QString sample = Path("Unmounted/Hit.wav");
  ProjectValue v;
  v.audioFile = audio;
  v.sample9 = sample;
  const QString song = Write("Song.ztl", v);
  dialogs.messages.clear();
  Open(song);
  EXPECT_EQ(dialogs.messages,
            (QStringList{"File Hit.wav could not be found!", "Audio file could not be found!"}));
  Edit(song::MainCellNr(5, 1, 1));
  Key(Qt::Key_F9);
  EXPECT_EQ(Read(song).audioFile, audio);
  EXPECT_EQ(Read(song).sample9, sample);
  EXPECT_EQ(FileLines(song)[project::line::kSample9], sample);

  // The user closes the sample: the next save names none; the audio file is still named.
  Click(f->SpBtnCloseWave[9]);
  Key(Qt::Key_F9);
  EXPECT_EQ(FileLines(song)[project::line::kSample9], "0");
  EXPECT_EQ(Read(song).audioFile, audio);

  // The older format keeps its audio file's line the same way.
  oldformat::OldProjectValue old;
  old.audioFile = audio;
  old.note[0] = 60;
  const QString older = Path("Old.pmo");
  OpenOlder(old, older);
  ASSERT_EQ(f->sProjName, older);
  Key(Qt::Key_F9);
  EXPECT_EQ(CrLfLines(ReadAll(older))[oldformat::line::kAudioFile], audio);
  EXPECT_EQ(dialogs.unscripted, 0);
}

// Saving in the older format names what that format drops: a changed delay and a muted track.
TEST_F(ProjectKeeps, OlderFormatAsksBeforeItDropsTheDelayAndAMute) {
  oldformat::OldProjectValue old;
  old.note[0] = 60;
  const QString older = Path("Old.pmo");
  const QByteArray bytes = OpenOlder(old, older);
  ASSERT_EQ(f->sProjName, older);

  // Untouched, it asks nothing and writes the same bytes.
  dialogs.modalTexts.clear();
  Key(Qt::Key_F9);
  EXPECT_EQ(dialogs.modalTexts, QStringList());
  EXPECT_EQ(ReadAll(older), bytes);

  Click(f->SpBtnDly);
  Click(f->SpBtnMute[5]);
  dialogs.QueueClick("SpBtnCancel");
  Key(Qt::Key_F9);
  ASSERT_EQ(dialogs.modalTexts.size(), 1);
  EXPECT_TRUE(dialogs.modalTexts[0].contains("the delay")) << dialogs.modalTexts[0].toStdString();
  EXPECT_TRUE(dialogs.modalTexts[0].contains("solo and mute"));
  EXPECT_EQ(project::LostInOldFormat(*f), (QStringList{"the delay", "solo and mute"}));
  EXPECT_EQ(ReadAll(older), bytes) << "Cancel saves nothing";
  EXPECT_EQ(dialogs.unscripted, 0);
}

// The older format keeps the track volumes but not the percussion channel's Vol bar: the save
// asks before it drops that, and No saves the song in the current format, which keeps it.
TEST_F(ProjectKeeps, OlderFormatAsksBeforeItDropsThePercussionVolume) {
  oldformat::OldProjectValue old;
  old.note[0] = 60;
  const QString older = Path("Old.pmo");
  const QByteArray bytes = OpenOlder(old, older);
  ASSERT_EQ(f->sProjName, older);
  Click(f->BtnCh10);
  ASSERT_EQ(f->FChannel, 10);
  f->TrackBarMVol->SetValue(-87);  // Vol at 69 %
  ASSERT_EQ(f->TrackBarMVol->toolTip(), "69");
  EXPECT_EQ(project::LostInOldFormat(*f), QStringList{"the percussion volume"});

  dialogs.modalTexts.clear();
  dialogs.QueueClick("SpBtnNo");
  dialogs.QueueFile(Path("Old"));
  Key(Qt::Key_F9);
  ASSERT_EQ(dialogs.modalTexts.size(), 1);
  EXPECT_TRUE(dialogs.modalTexts[0].contains("the percussion volume"))
      << dialogs.modalTexts[0].toStdString();
  EXPECT_EQ(ReadAll(older), bytes);
  EXPECT_EQ(Read(Path("Old.ztl")).Song.Settings.ch10Volume, 87);
  EXPECT_EQ(dialogs.unscripted, 0);
}

// A line of megabytes is quoted by its head only, and a file far larger than any project is
// refused unread, on Open and on the import of a track.
TEST_F(ProjectKeeps, HugeLinesAndFilesAreRefusedWithShortMessages) {
  QStringList lines = CrLfLines(project::WriteProjectBytes(ProjectValue()));
  // Track 1's program: read by an open and by the import of track 1 alike.
  lines[project::line::Program(1)] = QString(1 << 20, u'7') + u'x';
  const QString longLine = Path("Long.ztl");
  ASSERT_TRUE(WriteAll(longLine, lines.join("\r\n").toUtf8() + "\r\n"));
  const QString huge = Path("Huge.ztl");
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(8 << 20));
  }
  for (const QString& path : {longLine, huge}) {
    SCOPED_TRACE(path.toStdString());
    dialogs.messages.clear();
    Open(path);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(project::kInvalidProjectFile));
    EXPECT_LT(dialogs.messages[0].size(), 300);
    EXPECT_TRUE(f->sProjName.isEmpty());
    EXPECT_FALSE(f->WillOpenProj);

    dialogs.messages.clear();
    dialogs.QueueFile(path);
    Click(f->BtnImport[1]);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(project::kInvalidProjectFile));
    EXPECT_LT(dialogs.messages[0].size(), 300);
  }
}

// Delete removes the files of the project that is open, by their names on disk.
TEST_F(ProjectKeeps, DeleteRemovesTheOpenFilesByTheirNames) {
  const QString upper = Write("Song.ZTL", ProjectValue());
  Open(upper);
  ASSERT_EQ(f->sProjName, upper);
  const QString other = Write("Song.ztl", ProjectValue());  // another song
  ASSERT_TRUE(WriteAll(Path("Song.txt"), "Words\r\n"));
  dialogs.QueueClick("SpBtnYes");
  Click(f->SpBtnDeleteProj);
  EXPECT_FALSE(QFileInfo::exists(upper));
  EXPECT_FALSE(QFileInfo::exists(Path("Song.txt")));
  EXPECT_TRUE(QFileInfo::exists(other)) << "a different file was deleted";
  EXPECT_TRUE(f->sProjName.isEmpty());
}

// Save As asks before it replaces the lyrics of another song beside the new name.
TEST_F(ProjectKeeps, SaveAsAsksBeforeItReplacesAnotherSongsLyrics) {
  ASSERT_TRUE(WriteAll(Path("New.txt"), "Another song's words\r\n"));
  Lyrics(QStringLiteral("My words"));
  struct Case {
    const char* answer;
    bool saved;
  } cases[] = {{"SpBtnNo", false}, {"SpBtnYes", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    dialogs.modalTexts.clear();
    dialogs.QueueFile(Path("New"));
    dialogs.QueueClick(c.answer);
    Click(f->LblProj);
    EXPECT_EQ(dialogs.modalTexts, QStringList{"Do you want to replace existing file New.txt?"});
    EXPECT_EQ(QFileInfo::exists(Path("New.ztl")), c.saved);
    EXPECT_EQ(ReadAll(Path("New.txt")).startsWith("My words"), c.saved);
  }
  // Both files there: the question names both.
  Lyrics(QStringLiteral("Other words"));
  ASSERT_TRUE(WriteAll(Path("Next.txt"), "x\r\n"));
  ASSERT_TRUE(WriteAll(Path("Next.ztl"), project::WriteProjectBytes(ProjectValue())));
  dialogs.modalTexts.clear();
  dialogs.QueueFile(Path("Next.ztl"));
  dialogs.QueueClick("SpBtnCancel");
  Click(f->LblProj);
  EXPECT_EQ(dialogs.modalTexts,
            QStringList{"Do you want to replace existing files Next.ztl and Next.txt?"});
  EXPECT_EQ(ReadAll(Path("Next.txt")), "x\r\n");
  EXPECT_EQ(dialogs.unscripted, 0);
}

// A project opened and only played asks nothing on close.
TEST_F(ProjectKeeps, SongOnlyOpenedAndPlayedAsksNothingOnClose) {
  ProjectValue v;
  v.Song.Cells.SetColor(0, song::kLime);
  v.Song.Cells.SetNote(0, 60);
  const QString song = Write("Song.ztl", v);
  Open(song);
  ASSERT_FALSE(f->ProjChange);
  Click(f->SpBtnPlay);
  ASSERT_TRUE(test_support::SpinUntil([&] { return f->TimerBPM->Tag > 4; }));
  Click(f->SpBtnStop);
  ASSERT_TRUE(test_support::SpinUntil([&] { return !f->TimerChanging->Enabled(); }));
  Settle();
  dialogs.modalTexts.clear();
  Click(f->SpBtnCloseProj);
  EXPECT_EQ(dialogs.modalTexts, QStringList());
  EXPECT_TRUE(f->sProjName.isEmpty());
}

// Every demo project through the window: opened, saved under a new name, the same bytes.
TEST_F(ProjectKeeps, EveryDemoProjectIsWrittenBackByteForByte) {
  QStringList demos;
  for (QDirIterator it(QStringLiteral(ZT_DEMO_DATA), {QStringLiteral("*.ztl")}, QDir::Files);
       it.hasNext();)
    demos << it.next();
  demos.sort();
  ASSERT_EQ(demos.size(), 51);
  int n = 0;
  for (const QString& demo : demos) {
    SCOPED_TRACE(demo.toStdString());
    dialogs.messages.clear();
    Open(demo);
    ASSERT_EQ(f->sProjName, demo);
    EXPECT_EQ(dialogs.messages, QStringList());
    const QString copy = Path(QStringLiteral("Copy %1").arg(++n));
    dialogs.QueueFile(copy);
    Click(f->LblProj);
    const QByteArray original = ReadAll(demo), written = ReadAll(copy + ".ztl");
    ASSERT_FALSE(written.isEmpty());
    if (written != original) {
      const QStringList a = CrLfLines(original), b = CrLfLines(written);
      for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        EXPECT_EQ(a[i], b[i]) << "line " << i;
    }
    EXPECT_EQ(written, original);
  }
  EXPECT_EQ(dialogs.unscripted, 0);
}

}  // namespace

// The score button of the real program's main window: the export into the public folder, the
// MIDI list file and the start of the score program, played by a stand-in program, and once by
// a copy of the real one, that runs from a folder of the test's own (so that no other running
// score program is ever ended).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "common/SystemRoutines.h"
#include "grid/NoteCells.h"
#include "midiexport/ScoreViewer.h"
#include "midiexport/UnitMidiFile.h"
#include "platform/core/Folders.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "tests/TestSupport.h"
#include "tests/midiexport/MidiBytes.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "viewer/window/MidiUndo.h"

namespace {

struct Start {
  qint64 pid = 0;
  bool listExisted = false;
  int othersRunning = -1;
};

class ScoreButtonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
    FormStart->TimerStart->SetEnabled(false);
  }
  void SetUp() override {
    f = FormMain;
    f->ClearAllCells();
    for (int k = 1; k <= 60; ++k) f->Edit[k] = {};
    f->Edit[1] = {QStringLiteral("1"), 1};
    ASSERT_TRUE(folder.isValid());
    program = QDir(folder.path()).filePath(QStringLiteral("Clefwarden"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZT_SCORE_STANDIN), program));
    savedProgram = f->ScoreView->Program();
    f->ScoreView->SetProgram(program);
    log = QDir(folder.path()).filePath(QStringLiteral("starts.log"));
    list = midiexport::MidiListFilePath(f->sTempDir);
    QFile::remove(list);
    midiFile =
        QDir(platform::PublicFolder()).filePath(QStringLiteral("Zentrillo72/ZentrilloProject.mid"));
    qputenv("ZT_STANDIN_LOG", log.toUtf8());
    qputenv("ZT_STANDIN_LIST", list.toUtf8());
  }
  void TearDown() override {
    KillProcessByExeName(program);
    EXPECT_TRUE(test_support::SpinUntil([&] { return !Running(); }));
    f->ScoreView->SetProgram(savedProgram);
    qunsetenv("ZT_STANDIN_LOG");
    qunsetenv("ZT_STANDIN_LIST");
  }
  void Note(int track, int box, int step, uint8_t note) {
    const int n = grid::MainCellNr(track, box, step);
    f->Cells->SetNoteNumber(n, note);
    f->Cells->SetKey(n, 0);
    f->Cells->SetColor(n, grid::kLime);
  }
  bool Idle() const {
    return !f->TimerProgress->Enabled() && !f->ExportRun && !f->ScoreView->Pending();
  }
  QList<pid_t> Viewers() const {
    QList<pid_t> pids;
    for (const platform::ProcessEntry& p : platform::UserProcesses())
      if (system_routines::RunsProgram(p, system_routines::ProgramFor(program, {}))) pids << p.pid;
    return pids;
  }
  bool Running() const { return !Viewers().isEmpty(); }
  QList<Start> Starts() const {
    QList<Start> starts;
    for (const QByteArray& line : midiseq_test::ReadAll(log).split('\n')) {
      const QList<QByteArray> parts = line.split(' ');
      if (parts.size() != 3) continue;
      starts.push_back({parts[0].toLongLong(), parts[1] == "1", parts[2].toInt()});
    }
    return starts;
  }
  void Press() {
    f->SpBtnSheet->Click();
    ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));
  }

  TFormMain* f = nullptr;
  QTemporaryDir folder;
  QString program, savedProgram, log, list, midiFile;
  ui::ScriptedDialogService dialogs;
};

TEST_F(ScoreButtonTest, WithNotesExportsWritesTheListFileAndReplacesARunningViewer) {
  Note(1, 1, 1, 60);
  QProcess old;
  old.start(program, {});
  ASSERT_TRUE(old.waitForStarted(test_support::kDeadlineMs));
  ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 1; }));
  f->EditCopyRight->clear();

  f->SpBtnSheet->Click();
  EXPECT_FALSE(f->SpBtnSheet->isEnabled());
  EXPECT_FALSE(f->SpBtnExport->isEnabled());
  EXPECT_TRUE(f->AniIndicator->isEnabled());
  EXPECT_EQ(f->SpBtnExport->text(), QStringLiteral("CreateMIDI"));
  EXPECT_EQ(f->EditCopyRight->text(), QStringLiteral("Zentrillo"));
  EXPECT_TRUE(old.waitForFinished(60000));  // ended at the press
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle(); }));

  EXPECT_TRUE(dialogs.fileDialogs.isEmpty());
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
  EXPECT_EQ(midiseq_test::ReadAll(list), QFile::encodeName(midiFile) + "\r\n");
  EXPECT_TRUE(midiseq_test::ReadAll(midiFile).startsWith("MThd"));
  EXPECT_EQ(FormMidiFile->MidiFileName, midiFile);
  EXPECT_FALSE(f->ViewSheet);
  EXPECT_TRUE(f->SpBtnSheet->isEnabled());
  EXPECT_FALSE(f->AniIndicator->isEnabled());
  EXPECT_EQ(f->SpBtnExport->text(), QStringLiteral("ExportMIDI"));

  ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 2; }));
  const Start viewer = Starts().at(1);
  EXPECT_TRUE(viewer.listExisted);
  EXPECT_EQ(viewer.othersRunning, 0);  // the old one had gone before it started
  EXPECT_TRUE(Running());

  // The next press replaces the viewer again with the song as it is now.
  Note(1, 1, 5, 67);
  Press();
  ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 3; }));
  EXPECT_EQ(Starts().at(2).othersRunning, 0);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ScoreButtonTest, AnEmptyGridStartsTheViewerAtOnceWithoutAListFile) {
  ASSERT_TRUE(QDir().mkpath(f->sTempDir));
  ASSERT_TRUE(QFile(list).open(QIODevice::WriteOnly));  // left by an earlier hand-off
  QFile::remove(midiFile);

  f->SpBtnSheet->Click();
  EXPECT_FALSE(f->TimerProgress->Enabled());
  EXPECT_FALSE(f->ExportRun);
  ASSERT_TRUE(test_support::SpinUntil([&] { return Idle() && Starts().size() == 1; }));
  EXPECT_FALSE(Starts().at(0).listExisted);
  EXPECT_FALSE(QFile::exists(list));
  EXPECT_FALSE(QFile::exists(midiFile));
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Root may write anywhere: a folder standing where a file is to be written makes the write
// fail for every user.
TEST_F(ScoreButtonTest, AFileThatCannotBeWrittenStartsNoViewerAndTheNextPressExportsAgain) {
  Note(1, 1, 1, 60);
  struct Case {
    const char* name;
    QString blocked;  // the file that cannot be written
  } cases[] = {{"the MIDI file", midiFile}, {"the list file", list}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    QFile::remove(list);
    QFile::remove(midiFile);
    ASSERT_TRUE(QDir().mkpath(c.blocked));
    Press();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(
        QStringLiteral("Cannot create file \"%1\". ").arg(c.blocked)))
        << dialogs.messages[0].toStdString();
    EXPECT_TRUE(Starts().isEmpty());
    EXPECT_FALSE(f->ViewSheet);
    EXPECT_TRUE(f->SpBtnSheet->isEnabled());
    ASSERT_TRUE(QDir(c.blocked).removeRecursively());
  }
  EXPECT_FALSE(QFile::exists(list));

  dialogs.messages.clear();
  Press();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(midiseq_test::ReadAll(list), QFile::encodeName(midiFile) + "\r\n");
  ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 1; }));
  EXPECT_TRUE(Starts().at(0).listExisted);
}

// The real score program in place of the stand-in: it opens the exported song (its history
// starts with the song's first snapshot), and the next press replaces it with a new one.
TEST_F(ScoreButtonTest, TheRealScoreProgramOpensTheSongAndTheNextPressReplacesIt) {
  ASSERT_TRUE(QFile::remove(program));
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZT_CLEFWARDEN), program));
  const QString opened = clefwarden::UndoSnapshotPath(
      platform::SystemTempFolder(), QStringLiteral("ZentrilloProject"), 1, QStringLiteral(".mid"));
  QFile::remove(opened);
  Note(1, 1, 1, 60);
  Press();
  ASSERT_TRUE(test_support::SpinUntil([&] { return QFile::exists(opened); }))
      << "the score program did not open the song";
  const QList<pid_t> first = Viewers();
  ASSERT_EQ(first.size(), 1);

  Note(1, 1, 5, 67);
  Press();
  // The first one closes as its window's close button does, which ends its history; then the
  // new one opens the song again.
  ASSERT_TRUE(test_support::SpinUntil([&] {
    const QList<pid_t> now = Viewers();
    return now.size() == 1 && now[0] != first[0] && QFile::exists(opened);
  })) << "the score program was not replaced";
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

TEST_F(ScoreButtonTest, AViewerThatCannotStartIsReported) {
  f->ScoreView->SetProgram(QDir(folder.path()).filePath(QStringLiteral("missing/Clefwarden")));
  Press();
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Unable to view music notation")});
  f->ScoreView->SetProgram(program);
}

}  // namespace

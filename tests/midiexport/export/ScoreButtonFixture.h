#pragma once
// The main window of the real program with a score program of the test's own: a stand-in
// (tests/midiexport/export/ScoreStandIn.cpp) copied into a folder of the test, started by the
// score button or by the test, and the files of the hand-off (the public folder's score file,
// the MIDI list file, the stand-in's log of its starts).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "common/ScoreHandOff.h"
#include "common/SystemRoutines.h"
#include "midiexport/ScoreViewer.h"
#include "midiexport/sequence/smf/LyricEvents.h"
#include "platform/core/Folders.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/TestSupport.h"
#include "tests/midiexport/MidiBytes.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace score_button_fixture {

struct Start {
  qint64 pid = 0;
  bool listExisted = false;
  int othersRunning = -1;
};

class ScoreButtonFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
    FormStart->TimerStart->SetEnabled(false);
  }
  void SetUp() override {
    f = FormMain;
    f->ClearAllCells();
    for (int k = 1; k <= 60; ++k) f->Song.Slot[k].Box = 0;
    f->Song.Slot[1].Box = 1;
    ASSERT_TRUE(folder.isValid());
    program = QDir(folder.path()).filePath(QStringLiteral("Clefwarden"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZT_SCORE_STANDIN), program));
    savedProgram = f->ScoreView->Program();
    f->ScoreView->SetProgram(program);
    log = QDir(folder.path()).filePath(QStringLiteral("starts.log"));
    list = score_handoff::MidiListFile(f->sTempDir);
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
    for (const char* name : {"ZT_STANDIN_LOG", "ZT_STANDIN_LIST", "ZT_STANDIN_ANSWER",
                             "ZT_STANDIN_SAVE_FROM", "ZT_STANDIN_SAVE_TO", "ZT_STANDIN_KEPT"})
      qunsetenv(name);
  }
  void Note(int track, int box, int step, uint8_t note) {
    const int n = song::MainCellNr(track, box, step);
    f->Song.Cells.SetNoteNumber(n, note);
    f->Song.Cells.SetKey(n, 0);
    f->Song.Cells.SetColor(n, song::kLime);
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

  // A first hand-off (a one-note song, whose score program starts), after which the song gets
  // a second note.
  void FirstHandOffThenANewNote() {
    Note(1, 1, 1, 60);
    Press();
    ASSERT_TRUE(test_support::SpinUntil([&] { return Starts().size() == 1; }));
    Note(1, 1, 5, 67);
  }

  // The score programs started from now on close as one with unsaved lyric edits does: they
  // ask their user first, who answers through Answer(). Yes saves `savedSong` (when it exists)
  // over the score file.
  void ViewersAskOnClose() {
    qputenv("ZT_STANDIN_ANSWER", answer.toUtf8());
    qputenv("ZT_STANDIN_SAVE_FROM", savedSong.toUtf8());
    qputenv("ZT_STANDIN_SAVE_TO", midiFile.toUtf8());
    qputenv("ZT_STANDIN_KEPT", score_handoff::KeptOpenFile(f->sTempDir).toUtf8());
  }
  int Asked() const { return int(midiseq_test::ReadAll(log).count("asked ")); }
  void Answer(const QByteArray& text) {
    QSaveFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    ASSERT_TRUE(file.commit());
  }
  // What the score program writes when its user saves the lyric "La" on the song's first note.
  void SaveLyricsAs(const QString& path) {
    QProcess write;
    write.start(QStringLiteral(ZT_CLEFWARDEN),
                {QStringLiteral("--write"), midiFile, path, QStringLiteral("--lyric"),
                 QStringLiteral("1:0:La")});
    ASSERT_TRUE(write.waitForFinished(test_support::kDeadlineMs));
    ASSERT_EQ(write.exitCode(), 0) << write.readAllStandardError().toStdString();
    ASSERT_TRUE(midiseq::HoldsLyrics(midiseq_test::ReadAll(path)));
  }
  static QString LyricsQuestion() {
    return QStringLiteral("Do you want to replace the lyrics saved in Clefwarden?");
  }

  TFormMain* f = nullptr;
  QTemporaryDir folder;
  QString program, savedProgram, log, list, midiFile;
  QString answer = QDir(folder.path()).filePath(QStringLiteral("answer"));
  QString savedSong = QDir(folder.path()).filePath(QStringLiteral("saved.mid"));
  ui::ScriptedDialogService dialogs;
};

}  // namespace score_button_fixture

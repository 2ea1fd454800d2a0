// An mp3 made here plays with the song through the PulseAudio test server's null sink: the
// position advances while it plays, and Stop rewinds it. Skipped without a server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "platform/audio/AudioChain.h"
#include "platform/core/TextFile.h"
#include "shell/AppFolders.h"
#include "shell/DeviceAccess.h"
#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "tests/TestSupport.h"
#include "ui/Led.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

namespace {

using test_support::SpinUntil;

// Gives the tool's exit code, or -1 when it cannot be started, runs past the deadline or crashes.
// Callers therefore only compare with 0, and a machine without the tool counts as a failure of the
// tool.
int RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(test_support::kDeadlineMs)) return -1;
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(AudioFilePulse, AnMp3PlaysWithTheSongAndStopRewindsIt) {
  ZT_NEED_SERVER(RunTool(QStringLiteral("pactl"), {QStringLiteral("info")}) == 0,
                 "no PulseAudio server is running");
  ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "the sound server lists no sink");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString mp3 = dir.filePath(QStringLiteral("Tone.MP3"));
  // The format is forced with -f mp3, so the upper-case suffix of the target has no part in what
  // ffmpeg writes.
  ASSERT_EQ(RunTool(QStringLiteral("ffmpeg"),
                    {"-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=5",
                     "-ar", "44100", "-ac", "2", "-f", "mp3", mp3}),
            0);

  ui::ScriptedDialogService dialogs;
  // A valid properties file: the start-up shows no dialog and opens the default sink.
  const QString props = AppFolders::For(QString(), QString()).propertiesFile;
  QDir().mkpath(QFileInfo(props).absolutePath());
  ASSERT_TRUE(platform::SaveLines(props, prop_file::DefaultLines()));
  CreateZentrilloWindows();
  FormStart->show();
  TFormMain* f = FormMain;
  // Start-up counts as finished once Play is enabled; a file opened earlier could meet a
  // half-built window.
  ASSERT_TRUE(SpinUntil([f] { return f->SpBtnPlay->isEnabled(); }));

  f->sNewAFile = mp3;
  f->sNewExt1 = QStringLiteral(".mp3");
  // With this flag set, the click on Close goes on to open sNewAFile, so path and suffix must be
  // in place first.
  f->WillOpenA = true;
  f->SpBtnCloseA->Click();
  ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
  ASSERT_TRUE(f->LedAudio->Active());
  // Five seconds at 44100 Hz are 220500 samples. The bound of 176400 leaves a second of slack, as
  // encoding to mp3 need not keep the exact length.
  EXPECT_GT(f->iAudioLength, 44100 * 4);

  f->SpBtnPlay->Click();
  EXPECT_TRUE(f->PlayingA);
  EXPECT_TRUE(f->ALAudioSwitch->Enabled());
  // More than one second of sound must have gone through the player.
  ASSERT_TRUE(SpinUntil([f] { return f->ALDSAudioPlayer->CurrentSample() > 44100; }))
      << "the position stays at " << f->ALDSAudioPlayer->CurrentSample();
  EXPECT_TRUE(SpinUntil([f] { return f->TrackBarPlayPos->Value() > 0; }))
      << "progress events move the position bar";
  EXPECT_EQ(f->TrackBarPlayPos->Max(), static_cast<double>(f->iAudioLength));

  f->SpBtnStop->Click();
  EXPECT_FALSE(f->PlayingA);
  EXPECT_FALSE(f->ALAudioSwitch->Enabled());
  // Nothing waits between the click and this check: the rewind must be done when Stop returns.
  EXPECT_EQ(f->ALDSAudioPlayer->CurrentSample(), 0);
  EXPECT_EQ(f->sOrigFile, mp3) << "Stop keeps the file loaded";
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

}  // namespace

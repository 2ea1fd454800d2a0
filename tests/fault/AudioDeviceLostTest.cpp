// The playback device goes away while the audio file plays: the sound server drops the
// program's stream. The window stays responsive, says so once, and plays again on a device
// chosen afterwards. Needs the PulseAudio server of the test command; skipped without one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "app/MainBlock.h"
#include "platform/audio/AudioChain.h"
#include "platform/core/TextFile.h"
#include "shell/AppFolders.h"
#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "tests/PrivateSink.h"
#include "tests/TestSupport.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

using test_support::SpinUntil;

QString RunTool(const QString& program, const QStringList& args, int* code = nullptr) {
  QProcess p;
  // pacmd finds the server through its runtime folder, which the test run has replaced by a
  // private one: give it the server's own.
  const QString server = qEnvironmentVariable("PULSE_SERVER");
  if (program == QStringLiteral("pacmd") && server.startsWith(QStringLiteral("unix:"))) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QDir runtime = QFileInfo(server.mid(5)).dir();
    runtime.cdUp();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    p.setProcessEnvironment(env);
  }
  p.start(program, args);
  p.waitForFinished(60000);
  if (code) *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The first column of the `pactl list short` lines whose column `column` equals `value`.
QStringList Indices(const QString& what, int column, const QString& value) {
  QStringList found;
  for (const QString& line :
       RunTool(QStringLiteral("pactl"), {"list", "short", what}).split('\n')) {
    const QStringList cols = line.split('\t');
    if (cols.size() > column && cols[column] == value) found << cols[0];
  }
  return found;
}

class AudioDeviceLost : public ::testing::Test {
 protected:
  void SetUp() override {
    ZT_NEED_SERVER(test_support::PrivateSink::ServerRuns(), "no PulseAudio server is running");
    // A sink of this test's own, so that what it breaks is nobody else's.
    ownSink_.emplace(QStringLiteral("Lost"));
    ASSERT_TRUE(ownSink_->Loaded());
    description_ = ownSink_->Description();

    const QString props = AppFolders::For(QString(), QString()).propertiesFile;
    QDir().mkpath(QFileInfo(props).absolutePath());
    ASSERT_TRUE(platform::SaveLines(props, prop_file::DefaultLines()));
    CreateZentrilloWindows();
    FormStart->show();
    ASSERT_TRUE(SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); }));
    f = FormMain;
    tone_ = dir_.filePath(QStringLiteral("tone.wav"));
    RunTool(QStringLiteral("sox"), {"-D", "-n", "-r", "44100", "-c", "2", "-b", "16", tone_,
                                    "synth", "30", "sine", "440", "vol", "0.3"});
    ASSERT_TRUE(QFile::exists(tone_));
  }
  void TearDown() override {
    if (f && f->ALDSAudioPlayer) f->ALDSAudioPlayer->SetEnabled(false);
  }

  // The audio file plays on the test's sink until the server holds the program's stream there.
  void PlayOnOwnSink() {
    ASSERT_TRUE(
        SpinUntil([&] { return f->Audio->engine.PlaybackDevices().contains(description_); }));
    f->OpenPlaybackDevice(description_);
    ASSERT_TRUE(f->ALAudioOut->IsOpen()) << f->ALAudioOut->ErrorText().toStdString();
    f->ALDSAudioPlayer->SetFileName(tone_);
    f->ALAudioSwitch->SetEnabled(true);
    f->ALDSAudioPlayer->Start();
    ASSERT_TRUE(f->ALDSAudioPlayer->IsPlaying()) << f->ALDSAudioPlayer->ErrorText().toStdString();
    const QStringList sinks = Indices(QStringLiteral("sinks"), 1, ownSink_->Name());
    ASSERT_EQ(sinks.size(), 1);
    sink_ = sinks[0];
    ASSERT_TRUE(
        SpinUntil([&] { return !Indices(QStringLiteral("sink-inputs"), 1, sink_).isEmpty(); }));
  }

  TFormMain* f = nullptr;
  ui::ScriptedDialogService dialogs;
  QTemporaryDir dir_;
  std::optional<test_support::PrivateSink> ownSink_;
  QString tone_, description_, sink_;
};

TEST_F(AudioDeviceLost, TheServerDroppingTheStreamIsReportedOnceAndTheWindowGoesOn) {
  PlayOnOwnSink();
  // What the server does to a stream whose device is unplugged.
  for (const QString& input : Indices(QStringLiteral("sink-inputs"), 1, sink_)) {
    int code = -1;
    RunTool(QStringLiteral("pacmd"), {"kill-sink-input", input}, &code);
    ASSERT_EQ(code, 0) << "pacmd could not drop the stream";
  }

  // Reaching the message means the window's event loop kept running.
  ASSERT_TRUE(SpinUntil([&] { return !dialogs.messages.isEmpty(); }));
  EXPECT_TRUE(dialogs.messages[0].contains(description_)) << dialogs.messages[0].toStdString();
  EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("stopped working (audio write error")))
      << dialogs.messages[0].toStdString();
  EXPECT_FALSE(f->ALAudioOut->IsOpen());
  EXPECT_FALSE(f->ALDSAudioPlayer->Enabled());
  test_support::SpinFor(600);  // a few more rounds of the watch
  EXPECT_EQ(dialogs.messages.size(), 1);

  // Chosen again, the device plays.
  f->OpenPlaybackDevice(description_);
  EXPECT_TRUE(f->ALAudioOut->IsOpen()) << f->ALAudioOut->ErrorText().toStdString();
  EXPECT_FALSE(f->ALAudioOut->DeviceLost());
  EXPECT_TRUE(
      SpinUntil([&] { return !Indices(QStringLiteral("sink-inputs"), 1, sink_).isEmpty(); }));
}

}  // namespace

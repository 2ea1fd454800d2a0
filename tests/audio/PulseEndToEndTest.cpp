// The main chain and the recording chain against a PulseAudio server: a tone file plays through
// player, switch, mixer, equalizer, meter and output into a null sink of this test's own, and
// the capture records the sink's monitor into a WAV file. Skipped without a server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sndfile.h>

#include <atomic>
#include <cmath>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/audio/AudioChain.h"
#include "tests/TestSupport.h"
#include "tests/audio/AudioTestSupport.h"

namespace platform::audio {
namespace {

using audio_test::JudgeToneBlocks;
using audio_test::RunTool;
using audio_test::ToneBlocks;
using test_support::SpinUntil;

// Counts what the recording mixer hands on: every frame, and the frames from the first loud one.
struct Passing : RecordSink {
  void Write(const float* stereo, int n) override {
    frames.fetch_add(n);
    for (int i = 0; i < n && toneFrames.load() == 0; ++i)
      if (std::fabs(stereo[2 * i]) > 0.1f) toneFrames.store(1);
    if (toneFrames.load() > 0) toneFrames.fetch_add(n);
  }
  std::atomic<long> frames{0}, toneFrames{0};
};

class PulseEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int code = -1;
    RunTool(QStringLiteral("pactl"), {"info"}, &code);
    ZT_NEED_SERVER(code == 0, "no PulseAudio server is running");
    // A sink of this test's own, so that tests running beside it are not recorded.
    description_ = QStringLiteral("ZtAudioTest%1").arg(getpid());
    module_ = RunTool(QStringLiteral("pactl"),
                      {"load-module", "module-null-sink",
                       QStringLiteral("sink_name=zt_audio_test_%1").arg(getpid()), "rate=48000",
                       "sink_properties=device.description=" + description_})
                  .toInt();
    ASSERT_GT(module_, 0);
  }
  void TearDown() override {
    if (module_ > 0) RunTool(QStringLiteral("pactl"), {"unload-module", QString::number(module_)});
  }

  QString description_;
  int module_ = 0;
};

TEST_F(PulseEndToEndTest, ToneThroughTheMainChainIsRecordedFromTheMonitor) {
  QTemporaryDir dir;
  const QString tone = dir.filePath("tone.wav"), take = dir.filePath("take.wav");
  RunTool(QStringLiteral("sox"), {"-D", "-n", "-r", "44100", "-c", "2", "-b", "16", tone, "synth",
                                  "2", "sine", "1000", "vol", "0.5"});

  AudioChain chain;
  const QString monitor = "Monitor of " + description_;
  test_support::WaitUntil([&] { return chain.engine.PlaybackDevices().contains(description_); });
  ASSERT_TRUE(chain.engine.PlaybackDevices().contains(description_));
  ASSERT_TRUE(chain.engine.CaptureDevices().contains(monitor));

  int meterEvents = 0;
  double loudest = 0;
  chain.playMeter.SetOnValueChange([&](int, double value, double, double) {
    ++meterEvents;
    loudest = std::max(loudest, value);
  });
  chain.mainOutput.SetDeviceName(description_);
  ASSERT_TRUE(chain.mainOutput.Open()) << chain.mainOutput.ErrorText().toStdString();
  chain.capture.SetDeviceName(monitor);
  chain.capture.SetSampleRate(48000);
  chain.capture.SetBits(24);
  chain.recordMixer.SetSampleRate(48000);
  chain.recordMixer.SetBits(24);
  chain.waveRecorder.SetFileName(take);
  chain.waveRecorder.SetEnabled(true);
  Passing passing;
  chain.recordMixer.AddSink(&passing);
  ASSERT_TRUE(chain.capture.Start()) << chain.capture.ErrorText().toStdString();
  // A new null sink stalls for a while before its first streams run: wait until the monitor
  // delivers steadily.
  ASSERT_TRUE(SpinUntil([&] { return passing.frames.load() >= 48000 / 2; }))
      << "the monitor delivers nothing";

  chain.filePlayer.SetFileName(tone);
  chain.fileSwitch.SetEnabled(true);
  chain.filePlayer.Start();
  ASSERT_TRUE(chain.filePlayer.IsPlaying()) << chain.filePlayer.ErrorText().toStdString();
  // A second and a half of the two-second tone recorded, and the meter's reports delivered.
  EXPECT_TRUE(SpinUntil([&] { return passing.toneFrames.load() > 48000 * 3 / 2; }))
      << "the tone did not arrive";
  EXPECT_TRUE(SpinUntil([&] { return meterEvents > 5; }));
  chain.recordMixer.RemoveSink(&passing);

  chain.capture.SetEnabled(false);
  chain.recordMixer.Stop();
  chain.waveRecorder.Close();

  EXPECT_EQ(RunTool(QStringLiteral("sox"), {"--i", "-r", take}).toInt(), 48000);
  EXPECT_EQ(RunTool(QStringLiteral("sox"), {"--i", "-b", take}).toInt(), 24);
  SF_INFO info{};
  SNDFILE* f = sf_open(QFile::encodeName(take).constData(), SFM_READ, &info);
  ASSERT_TRUE(f);
  std::vector<float> data(static_cast<std::size_t>(info.frames * 2));
  sf_readf_float(f, data.data(), info.frames);
  sf_close(f);
  // The tone is judged where it arrived whole. A sound server whose client comes late (a loaded
  // machine, a sanitizer) plays silence for what is missing, and the monitor records that gap:
  // such blocks are counted apart, and only the content of the others must be right.
  std::size_t first = 0;
  while (first < data.size() && std::fabs(data[first]) < 0.1f) ++first;
  first &= ~std::size_t{1};
  ASSERT_LT(first + 2 * 24000, data.size()) << "the tone did not arrive in time";
  const ToneBlocks blocks = JudgeToneBlocks(data, first + 2 * 2400, 0.5, 1000);
  EXPECT_GE(blocks.whole, 20) << blocks.Describe();
  EXPECT_NEAR(blocks.medianLevelDb, -6.0, 1.0) << blocks.Describe();
  EXPECT_LT(blocks.medianHarmonicDb, -40.0) << blocks.Describe();

  EXPECT_GT(meterEvents, 5);
  // The tone's peaks are 0.5; the equalizer's phase shift lets the onset overshoot a little.
  EXPECT_GT(loudest, 0.45 * LevelMeter::kFullScale);
  EXPECT_LT(loudest, 0.6 * LevelMeter::kFullScale);
}

// The sink input of the program's stream on the sink named `sink` says it is corked.
bool CorkedOn(const QString& sinkName) {
  QString sinkIndex;
  for (const QString& line :
       RunTool(QStringLiteral("pactl"), {"list", "short", "sinks"}).split('\n'))
    if (line.section('\t', 1, 1) == sinkName) sinkIndex = line.section('\t', 0, 0);
  bool onSink = false;
  for (const QString& raw : RunTool(QStringLiteral("pactl"), {"list", "sink-inputs"}).split('\n')) {
    const QString line = raw.trimmed();
    if (line.startsWith(QStringLiteral("Sink Input #"))) onSink = false;
    if (line.startsWith(QStringLiteral("Sink: "))) onSink = line.mid(6) == sinkIndex;
    if (onSink && line.startsWith(QStringLiteral("Corked: "))) return line.endsWith("yes");
  }
  return false;
}

// A tone from the device callback, silent and at rest until switched on.
class GatedTone final : public AudioSource {
 public:
  std::atomic<bool> on{false};
  void Render(float* stereo, int frames) override {
    for (int i = 0; i < frames; ++i, ++n_)
      stereo[2 * i] = stereo[2 * i + 1] =
          on.load() ? 0.5f * static_cast<float>(std::sin(2 * M_PI * 1000.0 * n_ / 44100)) : 0.0f;
  }
  bool AtRest() const override { return !on.load(); }

 private:
  long n_ = 0;
};

TEST_F(PulseEndToEndTest, AtRestTheStreamIsCorkedAndAWakePlaysItAgain) {
  AudioChain chain;
  const QString monitor = "Monitor of " + description_;
  test_support::WaitUntil([&] { return chain.engine.CaptureDevices().contains(monitor); });
  ASSERT_TRUE(chain.engine.CaptureDevices().contains(monitor));
  GatedTone tone;
  chain.mainOutput.SetExtraSource(&tone);
  chain.mainOutput.SetDeviceName(description_);
  ASSERT_TRUE(chain.mainOutput.Open()) << chain.mainOutput.ErrorText().toStdString();
  chain.capture.SetDeviceName(monitor);
  chain.capture.SetSampleRate(48000);
  Passing passing;
  chain.recordMixer.AddSink(&passing);
  ASSERT_TRUE(chain.capture.Start()) << chain.capture.ErrorText().toStdString();
  ASSERT_TRUE(SpinUntil([&] { return passing.frames.load() >= 48000 / 2; }))
      << "the monitor delivers nothing";

  // Nothing sounds: the server holds the stream corked, and the renderer sleeps.
  const QString sink = QStringLiteral("zt_audio_test_%1").arg(getpid());
  ASSERT_TRUE(SpinUntil([&] { return CorkedOn(sink); })) << "the stream never rested";
  EXPECT_TRUE(chain.engine.RendererResting());
  EXPECT_EQ(passing.toneFrames.load(), 0);

  // A message to the synthesizer wakes the output's device in the same way.
  tone.on = true;
  chain.mainOutput.WakeDevice();
  EXPECT_TRUE(SpinUntil([&] { return passing.toneFrames.load() > 48000 / 2; }))
      << "the tone did not arrive after the rest";
  EXPECT_FALSE(CorkedOn(sink));
  chain.recordMixer.RemoveSink(&passing);
  chain.capture.SetEnabled(false);
  chain.mainOutput.Close();
  chain.mainOutput.SetExtraSource(nullptr);
}

TEST_F(PulseEndToEndTest, EveryFormatPlaysThroughTheMainChain) {
  QTemporaryDir dir;
  const QString source = "aevalsrc=0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t):s=44100:d=1";
  const std::pair<const char*, const char*> formats[] = {{"tone.wav", "pcm_s16le"},
                                                         {"tone.mp3", "libmp3lame"},
                                                         {"tone.wma", "wmav2"},
                                                         {"tone.ogg", "libvorbis"}};
  for (const auto& [name, codec] : formats)
    RunTool(QStringLiteral("ffmpeg"),
            {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-c:a", codec, dir.filePath(name)});

  AudioChain chain;
  chain.mainOutput.SetDeviceName(description_);
  ASSERT_TRUE(chain.mainOutput.Open()) << chain.mainOutput.ErrorText().toStdString();
  chain.oggDecoder.SetEnabled(true);
  // The meter's reports keep the level they had when they were made, however late they come.
  double loudest = 0;
  chain.playMeter.SetOnValueChange(
      [&](int, double value, double, double) { loudest = std::max(loudest, value); });
  for (const auto& [name, codec] : formats) {
    SCOPED_TRACE(name);
    const bool ogg = QString(name).endsWith(".ogg");
    StreamingPlayer& player = ogg ? static_cast<StreamingPlayer&>(chain.oggPlayer)
                                  : static_cast<StreamingPlayer&>(chain.filePlayer);
    Switch& sw = ogg ? chain.oggSwitch : chain.fileSwitch;
    player.SetFileName(dir.filePath(name));
    loudest = 0;
    sw.SetEnabled(true);
    player.Start();
    ASSERT_TRUE(player.IsPlaying()) << player.ErrorText().toStdString();
    // The first stream on a new null sink waits a while before it runs.
    const std::int64_t enough = ogg ? 20 : 11025;
    EXPECT_TRUE(SpinUntil([&] {
      return player.CurrentSample() >= enough && loudest > 0.4 * LevelMeter::kFullScale;
    })) << "at "
        << player.CurrentSample() << ", level " << loudest;
    player.SetEnabled(false);
    sw.SetEnabled(false);
    chain.mainOutput.Flush();
    player.Close();
    // The next file's level is its own.
    EXPECT_TRUE(SpinUntil([&] { return chain.playMeter.Value(0) < 0.1 * LevelMeter::kFullScale; }));
  }
}

}  // namespace
}  // namespace platform::audio

// The recording chain: capture, recording mixer, recorders and the record level meter, fed
// through the manual device back end; the files are checked with sox.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "platform/audio/Capture.h"
#include "platform/audio/Engine.h"
#include "platform/audio/LevelMeter.h"
#include "platform/audio/ManualBackend.h"
#include "platform/audio/RecordMixer.h"
#include "platform/audio/Recorders.h"
#include "tests/audio/AudioTestSupport.h"

namespace platform::audio {
namespace {

using audio_test::LevelDb;
using audio_test::RunTool;
using audio_test::ToneSource;

const QString kIn = QStringLiteral("Manual In");

// Returns the interleaved samples of a sound file. If it can't be opened the result is empty and
// *rate stays as it was, so callers initialise it.
std::vector<float> ReadFile(const QString& path, int* rate) {
  SF_INFO info{};
  SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
  if (!f) return {};
  std::vector<float> data(static_cast<std::size_t>(info.frames * info.channels));
  // libsndfile scales integer samples to -1..1, so levels compare across all bit depths.
  sf_readf_float(f, data.data(), info.frames);
  sf_close(f);
  *rate = info.samplerate;
  return data;
}

class RecordTest : public ::testing::Test {
 protected:
  // Completes the path from capture to mixer to meter; the recorders were already given the mixer
  // when they were constructed.
  RecordTest() {
    capture_.SetOutput(&mixer_);
    mixer_.SetMeter(&meter_);
  }
  // Feeds `seconds` of a 1 kHz tone (amplitude 0.5, or silence) through the capture device.
  void Feed(double seconds, double amplitude = 0.5) {
    // The device side runs at 44100 whatever rate a test records at, and each call starts a new
    // tone.
    ToneSource tone(1000, amplitude, 44100);
    std::vector<float> block(2 * 512);
    // Only whole blocks are fed, so the time rounds up: 1.0 s becomes 87 blocks, 44544 frames or
    // 1.01 s.
    for (int done = 0; done < seconds * 44100; done += 512) {
      tone.Pull(block.data(), 512);
      // A failed ASSERT returns from Feed only, not from the calling test, and needs a void
      // function.
      ASSERT_TRUE(backend_->Record(kIn, block.data(), 512));
    }
    // Lets the mixer finish what was fed, so that callers can check files and levels straight
    // away.
    mixer_.WaitUntilIdle();
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  // Members are constructed in declaration order: the back end must come before the engine, the
  // engine before capture and meter, and the mixer and encoder before the recorders built from
  // them.
  std::shared_ptr<ManualBackend> backend_ = std::make_shared<ManualBackend>();
  Engine engine_{backend_, false};
  RecordMixer mixer_;
  Capture capture_{engine_};
  VorbisEncoder encoder_;
  OggRecorder ogg_{mixer_, encoder_};
  WaveRecorder wave_{mixer_};
  LevelMeter meter_{engine_};
};

TEST_F(RecordTest, WaveFilesHaveTheChosenRateAndBitsAndHoldTheTone) {
  const std::pair<int, int> formats[] = {{11025, 8}, {44100, 16}, {48000, 24}, {96000, 32}};
  for (const auto& [rate, bits] : formats) {
    SCOPED_TRACE(rate);
    const QString file = Path(QStringLiteral("take%1.wav").arg(rate));
    // Mixer and capture are given the same format before the file is enabled and capture starts.
    mixer_.SetSampleRate(rate);
    mixer_.SetBits(bits);
    capture_.SetSampleRate(rate);
    capture_.SetBits(bits);
    wave_.SetFileName(file);
    wave_.SetEnabled(true);
    ASSERT_TRUE(capture_.Start()) << capture_.ErrorText().toStdString();
    Feed(1.0);
    // Shut down from the source onwards: no new input, then the mixer, then the file, which must
    // be complete before sox reads it.
    capture_.SetEnabled(false);
    mixer_.Stop();
    wave_.Close();
    wave_.SetEnabled(false);

    EXPECT_EQ(RunTool("sox", {"--i", "-r", file}).toInt(), rate);
    EXPECT_EQ(RunTool("sox", {"--i", "-b", file}).toInt(), bits);
    // The 2 % tolerance covers the rounding in Feed: at 48000 about 48483 frames are expected,
    // within the 960 allowed.
    EXPECT_NEAR(RunTool("sox", {"--i", "-s", file}).toLongLong(), rate, rate / 50);
    int fileRate = 0;
    const std::vector<float> data = ReadFile(file, &fileRate);
    ASSERT_FALSE(data.empty());
    // Amplitude 0.5 is 20*log10(0.5) = -6.02 dB.
    EXPECT_NEAR(LevelDb(data, 2, 1, 1000, fileRate), -6.0, 0.5);
    if (rate > 3000) {
      // 3 kHz is the tone's third harmonic, where clipping or other distortion would show.
      EXPECT_LT(LevelDb(data, 2, 1, 3000, fileRate), -40.0);
    }
  }
}

TEST_F(RecordTest, ClosedFileIsNeverWrittenAgain) {
  const QString file = Path(QStringLiteral("once.wav"));
  wave_.SetFileName(file);
  wave_.SetEnabled(true);
  ASSERT_TRUE(capture_.Start());
  Feed(0.5);
  wave_.Close();
  const qint64 size = QFileInfo(file).size();
  // 58800 bytes are 14700 frames at 4 bytes each, comfortably below the 22528 frames fed.
  EXPECT_GT(size, 44100 * 4 / 3);
  // Capture still runs and the recorder was not disabled, so Close alone has to keep this sound
  // out of the file.
  Feed(0.5);
  EXPECT_EQ(QFileInfo(file).size(), size);
  EXPECT_FALSE(wave_.IsWriting());
}

TEST_F(RecordTest, OggRecorderWritesVorbisOnlyWhileItsEncoderIsEnabled) {
  const QString file = Path(QStringLiteral("take.ogg"));
  ogg_.SetFileName(file);
  ogg_.SetEnabled(true);
  ASSERT_TRUE(capture_.Start());
  Feed(0.5);  // the encoder is still off: nothing reaches the file
  encoder_.SetEnabled(true);
  Feed(1.0);
  capture_.SetEnabled(false);
  ogg_.Close();
  EXPECT_EQ(RunTool("sox", {"--i", "-e", file}), QStringLiteral("Vorbis"));
  // Had the half second before the encoder was enabled been written too, the length would be about
  // 1.5 s.
  EXPECT_NEAR(RunTool("sox", {"--i", "-D", file}).toDouble(), 1.0, 0.05);
  int rate = 0;
  const std::vector<float> data = ReadFile(file, &rate);
  EXPECT_EQ(rate, 44100);
  EXPECT_NEAR(LevelDb(data, 2, 0, 1000, rate), -6.0, 1.0);
}

TEST_F(RecordTest, UncreatableFileIsReported) {
  wave_.SetFileName(Path(QStringLiteral("no/such/folder/take.wav")));
  wave_.SetEnabled(true);
  // The failure shows as soon as the recorder is enabled, before any sound arrives.
  EXPECT_FALSE(wave_.IsWriting());
  EXPECT_TRUE(wave_.ErrorText().contains(QStringLiteral("take.wav")));
  ASSERT_TRUE(capture_.Start());
  // Sound must still pass through the chain with a recorder that has no file.
  Feed(0.1);
}

TEST_F(RecordTest, MeterFollowsTheRecordLevelAndFallsWithItsHalfLife) {
  std::vector<std::pair<int, double>> events;
  double reportedMax = 0;
  meter_.SetOnValueChange([&](int channel, double value, double, double max) {
    events.emplace_back(channel, value);
    reportedMax = max;
  });
  // The mixer halves channel 0, so the tone's 0.5 peak should read as 0.25 of full scale.
  mixer_.SetCoefficient(0, 0.5);
  ASSERT_TRUE(capture_.Start());
  Feed(0.5);
  EXPECT_NEAR(meter_.Value(0), 0.25 * LevelMeter::kFullScale, 0.01 * LevelMeter::kFullScale);
  // Nine blocks of silence last 104 ms. With a half-life of 0.1 s, 0.25 falls to about 0.121,
  // within the tolerance around 0.125.
  Feed(0.1, 0.0);
  EXPECT_NEAR(meter_.Value(0), 0.125 * LevelMeter::kFullScale, 0.015 * LevelMeter::kFullScale);
  // Delivers meter reports still queued for this thread before they are counted.
  QCoreApplication::processEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(reportedMax, LevelMeter::kFullScale);
  // At most about 30 reports a second per channel: 0.6 s of sound.
  EXPECT_LE(events.size(), 2u * 20u);
}

}  // namespace
}  // namespace platform::audio

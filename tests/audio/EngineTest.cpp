// Outputs, mixers and switches, driven through the manual device back end.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/Engine.h"
#include "platform/audio/ManualBackend.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Output.h"
#include "platform/audio/Switch.h"
#include "tests/audio/AudioTestSupport.h"

namespace platform::audio {
namespace {

using audio_test::RmsOf;
using audio_test::ToneSource;

const QString kDevice = QStringLiteral("Manual Out");

struct Rig {
  std::shared_ptr<ManualBackend> backend = std::make_shared<ManualBackend>();
  Engine engine{backend, false};
};

TEST(OutputTest, PlaysAfterPrefillAndAFlushTakesEffectInTheNextCallback) {
  Rig rig;
  ToneSource tone(440);
  Switch sw(true);
  sw.SetInput(&tone);
  Output out(rig.engine, 200);
  out.SetInput(&sw);
  out.SetDeviceName(kDevice);
  ASSERT_TRUE(out.Open()) << out.ErrorText().toStdString();
  EXPECT_EQ(out.DeviceRate(), kChainRate);

  // Nothing plays before the queue holds the prefill.
  EXPECT_EQ(RmsOf(rig.backend->Play(kDevice, 512)), 0.0);
  rig.engine.RenderPass();
  EXPECT_GE(out.QueuedFrames(), kChainRate / 5);
  EXPECT_GT(RmsOf(rig.backend->Play(kDevice, 512)), 0.1);

  // Switched off, the queued 200 ms would still play; a flush drops them at once.
  sw.SetEnabled(false);
  rig.engine.RenderPass();
  EXPECT_GT(RmsOf(rig.backend->Play(kDevice, 512)), 0.1);
  out.Flush();
  rig.engine.RenderPass();
  EXPECT_EQ(RmsOf(rig.backend->Play(kDevice, 512)), 0.0);

  // With the queue full again, a change after a flush plays in the device's next callback when
  // the output is asked to render at once: the renderer does not wait for the device to drop
  // the audio the flush left. A pass between the flush and the change renders nothing.
  rig.engine.RenderPass();
  ASSERT_GE(out.QueuedFrames(), kChainRate / 5);
  out.Flush();
  rig.engine.RenderPass();
  sw.SetEnabled(true);
  out.RenderAtOnce();
  rig.engine.RenderPass();
  EXPECT_GT(RmsOf(rig.backend->Play(kDevice, 512)), 0.1);
  EXPECT_LT(out.QueuedFrames(), kChainRate / 5 + 4 * kBlockFrames) << "the old audio is gone";
}

TEST(OutputTest, OutputsOnOneDeviceShareAStreamAndAddUp) {
  Rig rig;
  ToneSource a(300, 0.25), b(300, 0.25);
  Output first(rig.engine, 100), second(rig.engine, 100);
  first.SetInput(&a);
  second.SetInput(&b);
  first.SetDeviceName(kDevice);
  second.SetDeviceName(kDevice);
  ASSERT_TRUE(first.Open());
  ASSERT_TRUE(second.Open());
  EXPECT_EQ(rig.backend->OpenStreams(Direction::Playback), 1);
  rig.engine.RenderPass();
  rig.engine.RenderPass();
  const std::vector<float> both = rig.backend->Play(kDevice, 1024);
  EXPECT_NEAR(RmsOf(both), 0.5 / std::sqrt(2.0), 0.01);

  first.Close();
  EXPECT_EQ(rig.backend->OpenStreams(Direction::Playback), 1);
  second.Close();
  EXPECT_EQ(rig.backend->OpenStreams(Direction::Playback), 0);
}

TEST(OutputTest, OpenFailureIsReportedAndClosedOutputIsHarmless) {
  Rig rig;
  Output out(rig.engine, 100);
  rig.backend->FailNextOpen(QStringLiteral("device busy"));
  EXPECT_FALSE(out.Open());
  EXPECT_EQ(out.ErrorText(), QStringLiteral("device busy"));
  out.Flush();
  out.Close();
  EXPECT_TRUE(out.Open());
}

TEST(OutputTest, ALostDeviceIsReportedByEveryOutputOnItAndNeverReused) {
  Rig rig;
  Output first(rig.engine, 100), second(rig.engine, 100);
  first.SetDeviceName(kDevice);
  second.SetDeviceName(kDevice);
  ASSERT_TRUE(first.Open());
  ASSERT_TRUE(second.Open());
  QString why;
  EXPECT_FALSE(first.DeviceLost(&why));

  rig.backend->LoseDevice(kDevice, QStringLiteral("unplugged"));
  EXPECT_TRUE(first.DeviceLost(&why));
  EXPECT_EQ(why, QStringLiteral("unplugged"));
  EXPECT_TRUE(second.DeviceLost());

  // Reopened while the other output still holds the broken stream, and the device is back:
  // a fresh stream, not the broken one.
  first.Close();
  EXPECT_FALSE(first.DeviceLost());
  rig.backend->SetDeviceNames(Direction::Playback, {kDevice});
  ASSERT_TRUE(first.Open());
  EXPECT_FALSE(first.DeviceLost());
  EXPECT_EQ(rig.backend->OpenStreams(Direction::Playback), 2);
}

class CountingSource final : public AudioSource {
 public:
  void Render(float* stereo, int frames) override {
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = 0.25f;
    rendered += frames;
  }
  int rendered = 0;
};

TEST(OutputTest, ExtraSourceIsPulledByTheDeviceCallback) {
  Rig rig;
  CountingSource synth;
  Output out(rig.engine, 100);
  out.SetDeviceName(kDevice);
  out.SetExtraSource(&synth);
  ASSERT_TRUE(out.Open());
  const std::vector<float> played = rig.backend->Play(kDevice, 3000);
  EXPECT_EQ(synth.rendered, 3000);
  EXPECT_FLOAT_EQ(played[5000], 0.25f);
  out.SetExtraSource(nullptr);
  EXPECT_EQ(RmsOf(rig.backend->Play(kDevice, 256)), 0.0);
}

// An extra source at its own rate: a 1 kHz tone rendered at 22050 Hz.
class ToneAt22050 final : public AudioSource {
 public:
  void Render(float* stereo, int frames) override {
    tone_.Pull(stereo, frames);
    rendered += frames;
  }
  long rendered = 0;

 private:
  ToneSource tone_{1000, 0.5, 22050};
};

TEST(OutputTest, ExtraSourceAtAnotherRateIsConverted) {
  Rig rig;
  ToneAt22050 synth;
  Output out(rig.engine, 100);
  out.SetDeviceName(kDevice);
  ASSERT_TRUE(out.Open());
  out.SetExtraSource(&synth, 22050);
  rig.backend->Play(kDevice, 4096);
  const std::vector<float> played = rig.backend->Play(kDevice, 44100);
  EXPECT_NEAR(synth.rendered, (44100 + 4096) / 2, 2048);
  EXPECT_NEAR(audio_test::LevelDb(played, 2, 0, 1000, 44100), -6.0, 0.3);
}

TEST(MixerTest, CoefficientsScaleTheirChannelAndReadBackExactly) {
  struct Case {
    double c0, c1, rms;
  };
  const Case cases[] = {{1.0, 1.0, 2 * 0.25 / std::sqrt(2.0)},
                        {0.5, 0.0, 0.5 * 0.25 / std::sqrt(2.0)},
                        {0.0, 0.0, 0.0},
                        {0.8, 0.8, 1.6 * 0.25 / std::sqrt(2.0)}};
  for (const Case& c : cases) {
    ToneSource a(500, 0.25), b(500, 0.25);
    Mixer mixer(2);
    mixer.SetInput(0, &a);
    mixer.SetInput(1, &b);
    mixer.SetCoefficient(0, c.c0);
    mixer.SetCoefficient(1, c.c1);
    EXPECT_EQ(mixer.Coefficient(0), c.c0);
    EXPECT_EQ(mixer.Coefficient(1), c.c1);
    std::vector<float> block(2 * 512);
    mixer.Pull(block.data(), 512);  // the gains glide in over the first block
    for (int i = 0; i < 20; ++i) mixer.Pull(block.data(), 512);
    EXPECT_NEAR(RmsOf(block), c.rms, 0.005) << c.c0 << " " << c.c1;
  }
  Mixer mixer(1);
  mixer.SetCoefficient(3, 2.0);
  mixer.SetCoefficient(0, std::nan(""));
  EXPECT_EQ(mixer.Coefficient(0), 1.0);
  EXPECT_EQ(mixer.Coefficient(3), 0.0);
}

TEST(SwitchTest, DisabledSwitchStillPullsItsInput) {
  ToneSource tone(440);
  Switch sw(false);
  sw.SetInput(&tone);
  std::vector<float> block(2 * 256);
  sw.Pull(block.data(), 256);
  EXPECT_EQ(tone.pulled(), 256);
  EXPECT_EQ(RmsOf(block), 0.0);
  sw.SetEnabled(true);
  sw.Pull(block.data(), 256);
  sw.Pull(block.data(), 256);
  EXPECT_GT(RmsOf(block), 0.3);
}

}  // namespace
}  // namespace platform::audio

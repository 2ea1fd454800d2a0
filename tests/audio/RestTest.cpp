// The engine at rest: once nothing sounds, the render thread and the recording mixer's worker
// sleep and the device stream pauses; whatever may sound again wakes them, and what it plays
// comes as soon as it would have without the rest. Driven through the manual device back end,
// whose callbacks the test runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/Engine.h"
#include "platform/audio/LevelMeter.h"
#include "platform/audio/ManualBackend.h"
#include "platform/audio/Output.h"
#include "platform/audio/RecordMixer.h"
#include "tests/TestSupport.h"
#include "tests/audio/AudioTestSupport.h"

namespace platform::audio {
namespace {

using audio_test::RmsOf;
using audio_test::VoluntarySwitches;

const QString kRestDevice = QStringLiteral("Manual Out");

// A tone that sounds while switched on and then counts as a playing source, as a player does.
class GatedTone final : public Node {
 public:
  explicit GatedTone(Engine& engine) : engine_(engine) {}
  std::atomic<bool> on{false};
  void Pull(float* stereo, int frames) override {
    if (!on.load()) {
      Silence(stereo, frames);
      return;
    }
    engine_.MarkActive();
    for (int i = 0; i < frames; ++i, ++n_)
      stereo[2 * i] = stereo[2 * i + 1] = 0.5f * static_cast<float>(std::sin(0.06 * n_));
  }

 private:
  Engine& engine_;
  long n_ = 0;
};

// An extra source of the device callback that is at rest until switched on.
class GatedExtra final : public AudioSource {
 public:
  std::atomic<bool> on{false};
  void Render(float* stereo, int frames) override {
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = on.load() ? 0.25f : 0.0f;
  }
  bool AtRest() const override { return !on.load(); }
};

struct RestRig {
  std::shared_ptr<ManualBackend> backend = std::make_shared<ManualBackend>();
  Engine engine{backend, true};
  GatedTone tone{engine};
  LevelMeter meter{engine};
  Output out{engine, 100};
  RestRig() {
    meter.SetInput(&tone);
    out.SetInput(&meter);
    out.SetDeviceName(kRestDevice);
  }
  bool Resting() { return backend->Paused(kRestDevice) && engine.RendererResting(); }
  // Plays the device in blocks of 256 frames, each once the renderer has topped the queue up
  // (while it renders at all), until `done` holds (a minute at most).
  bool PlayUntil(const std::function<bool()>& done) {
    return test_support::WaitUntil([&] {
      if (done()) return true;
      test_support::WaitUntil(
          [&] { return out.QueuedFrames() >= 4410 || engine.RendererResting(); });
      backend->Play(kRestDevice, 256);
      return done();
    });
  }
};

TEST(RestTest, NothingSoundingPausesEverythingAndTheFirstSoundAfterComesAtOnce) {
  RestRig rig;
  ASSERT_TRUE(rig.out.Open()) << rig.out.ErrorText().toStdString();
  ASSERT_TRUE(rig.PlayUntil([&] { return rig.Resting(); }));

  // Asleep, the render thread makes no more rounds.
  const long before = VoluntarySwitches(QStringLiteral("zt-audio-render"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(VoluntarySwitches(QStringLiteral("zt-audio-render")) - before, 2);
  EXPECT_TRUE(rig.Resting());

  // A source that starts playing wakes the renderer (as a player's Start does), which wakes the
  // device; the sound follows no more than the queue's worth of silence, as it would in play.
  rig.tone.on = true;
  rig.engine.WakeRenderer();
  ASSERT_TRUE(test_support::WaitUntil([&] { return !rig.backend->Paused(kRestDevice); }));
  int framesUntilSound = 0;
  while (framesUntilSound <= kChainRate) {
    test_support::WaitUntil([&] { return rig.out.QueuedFrames() >= 4410; });
    if (RmsOf(rig.backend->Play(kRestDevice, 256)) > 0.1) break;
    framesUntilSound += 256;
  }
  EXPECT_LE(framesUntilSound, 4410 + 256);

  // A sounding source never lets the chain rest.
  ASSERT_TRUE(rig.PlayUntil([&, n = 0]() mutable { return ++n > 800; }));
  EXPECT_FALSE(rig.backend->Paused(kRestDevice));
  EXPECT_FALSE(rig.engine.RendererResting());
  rig.tone.on = false;
  EXPECT_TRUE(rig.PlayUntil([&] { return rig.Resting(); }));
}

TEST(RestTest, TheLevelMeterFallsBackToZeroBeforeTheChainRests) {
  RestRig rig;
  std::vector<double> reported[2];
  rig.meter.SetOnValueChange(
      [&](int ch, double value, double, double) { reported[ch == 0 ? 0 : 1].push_back(value); });
  ASSERT_TRUE(rig.out.Open());
  rig.tone.on = true;
  rig.engine.WakeRenderer();
  ASSERT_TRUE(rig.PlayUntil([&] { return rig.meter.Value(0) > 10000; }));
  rig.tone.on = false;
  ASSERT_TRUE(rig.PlayUntil([&] { return rig.Resting(); }));
  QCoreApplication::processEvents();
  for (const auto& values : reported) {
    ASSERT_FALSE(values.empty());
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 10000);
    EXPECT_EQ(values.back(), 0.0) << "the gauge would stay lit while nothing sounds";
  }
}

TEST(RestTest, AnExtraSourceKeepsTheStreamGoingUntilItRestsAndItsWakePlaysAtOnce) {
  auto backend = std::make_shared<ManualBackend>();
  Engine engine(backend, false);
  GatedExtra extra;
  Output out(engine, 100);
  out.SetDeviceName(kRestDevice);
  out.SetExtraSource(&extra);
  ASSERT_TRUE(out.Open());
  extra.on = true;
  for (int i = 0; i < 2 * kChainRate / 256; ++i) {
    engine.RenderPass();
    backend->Play(kRestDevice, 256);
  }
  EXPECT_FALSE(backend->Paused(kRestDevice));

  extra.on = false;
  for (int i = 0; i < 2 * kChainRate / 256 && !backend->Paused(kRestDevice); ++i) {
    engine.RenderPass();
    backend->Play(kRestDevice, 256);
  }
  ASSERT_TRUE(backend->Paused(kRestDevice));
  EXPECT_EQ(RmsOf(backend->Play(kRestDevice, 256)), 0.0);

  // A message to a synthesizer does this: its sound is in the very next callback.
  extra.on = true;
  out.WakeDevice();
  EXPECT_FALSE(backend->Paused(kRestDevice));
  EXPECT_NEAR(RmsOf(backend->Play(kRestDevice, 256)), 0.25, 1e-6);
}

struct Counting : RecordSink {
  void Write(const float*, int n) override { frames.fetch_add(n); }
  std::atomic<long> frames{0};
};

TEST(RestTest, AnIdleRecordingMixerSleepsAndHandsOnWhatComesLater) {
  RecordMixer mixer;
  Counting sink;
  mixer.AddSink(&sink);
  const std::vector<float> block(2 * 441, 0.1f);
  mixer.Push(block.data(), 441, 44100);
  mixer.WaitUntilIdle();
  EXPECT_EQ(sink.frames.load(), 441);

  const long before = VoluntarySwitches(QStringLiteral("zt-audio-record"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(VoluntarySwitches(QStringLiteral("zt-audio-record")) - before, 2);

  mixer.Push(block.data(), 441, 44100);
  mixer.WaitUntilIdle();
  EXPECT_EQ(sink.frames.load(), 882);
  mixer.RemoveSink(&sink);
}

}  // namespace
}  // namespace platform::audio

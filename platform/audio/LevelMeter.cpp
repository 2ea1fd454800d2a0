/*
 * Tracks a decaying peak per channel and posts its changes to the GUI thread. Measure updates
 * level_, publishes it scaled in values_ for Value, and at intervals queues events that come back
 * through DeliverOnGui. The constructor attaches the meter and the destructor detaches it, which
 * stops delivery of events still queued.
 */
#include "platform/audio/LevelMeter.h"

#include <cmath>

#include "platform/audio/Engine.h"

namespace platform::audio {

LevelMeter::LevelMeter(Engine& engine, int halfLifeMs)
    : engine_(engine), halfLifeMs_(halfLifeMs > 0 ? halfLifeMs : 100) {
  engine_.Events().Attach(this);
}

LevelMeter::~LevelMeter() {
  engine_.Events().Detach(this);
}

double LevelMeter::Value(int channel) const {
  return channel == 0 || channel == 1 ? values_[channel].load() : 0.0;
}

void LevelMeter::Pull(float* stereo, int frames) {
  input_.Pull(stereo, frames);
  Measure(stereo, frames, kChainRate);
  // Until it has fallen back to 0 and said so, the meter keeps its chain from resting.
  if (reported_[0] > 0 || reported_[1] > 0 || std::lround(level_[0] * kFullScale) > 0 ||
      std::lround(level_[1] * kFullScale) > 0)
    engine_.MarkActive();
}

void LevelMeter::Measure(const float* stereo, int frames, int rate) {
  if (frames <= 0 || rate <= 0) return;
  if (rate != rate_) {
    rate_ = rate;
    // With a half-life of 100 ms at 44100 Hz the exponent is 1/4410, so 4410 frames halve the
    // level however they are split into blocks.
    decayPerFrame_ = std::pow(0.5, 1000.0 / (halfLifeMs_ * static_cast<double>(rate)));
  }
  const double decay = std::pow(decayPerFrame_, frames);
  for (int c = 0; c < 2; ++c) {
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(stereo[2 * i + c]));
    level_[c] = std::max(static_cast<double>(std::min(peak, 1.0f)), level_[c] * decay);
    values_[c].store(level_[c] * kFullScale, std::memory_order_relaxed);
  }
  sinceReport_ += frames;
  // At 44100 Hz this waits for 1470 frames; blocks of 256 therefore report on every sixth, after
  // 1536.
  if (sinceReport_ < rate / kReportsPerSecond) return;
  sinceReport_ = 0;
  for (int c = 0; c < 2; ++c) {
    const long value = std::lround(level_[c] * kFullScale);
    // reported_ starts at -1, so the first report goes out even for silence.
    if (value == reported_[c]) continue;
    reported_[c] = value;
    GuiEvent e;
    e.target = this;
    e.channel = c;
    e.value = static_cast<double>(value);
    e.min = 0.0;
    e.max = kFullScale;
    engine_.Events().Post(e);
  }
}

void LevelMeter::DeliverOnGui(const GuiEvent& event) {
  if (!onValue_) return;
  // A copy, so the handler may replace onValue_ while it runs.
  const ValueHandler handler = onValue_;
  handler(event.channel, event.value, event.min, event.max);
}

}  // namespace platform::audio

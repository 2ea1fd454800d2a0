/*
 * Sums its inputs into the output block, ramping a channel's gain when its coefficient has
 * changed. The setters write atomics, while gain, stopsSeen_ and scratch_ belong to Pull. The
 * inputs take turns in the one scratch_ buffer, which holds kMaxBlockFrames frames, so no larger
 * block may be asked for.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

Mixer::Mixer(int channels)
    : channels_(std::clamp(channels, 1, kMaxChannels)),
      scratch_(static_cast<std::size_t>(kMaxBlockFrames) * 2) {}

void Mixer::SetInput(int channel, Node* node) {
  if (channel >= 0 && channel < channels_) inputs_[channel].input.Connect(node);
}

void Mixer::SetCoefficient(int channel, double coefficient) {
  if (channel < 0 || channel >= channels_ || !std::isfinite(coefficient)) return;
  inputs_[channel].coefficient.store(coefficient, std::memory_order_release);
}

double Mixer::Coefficient(int channel) const {
  if (channel < 0 || channel >= channels_) return 0.0;
  return inputs_[channel].coefficient.load(std::memory_order_acquire);
}

void Mixer::Stop() {
  stops_.fetch_add(1, std::memory_order_acq_rel);
}

void Mixer::Pull(float* stereo, int frames) {
  const unsigned stops = stops_.load(std::memory_order_acquire);
  // Stop only adds to the counter, so several stops between two blocks are seen here as one.
  const bool stopped = stops != stopsSeen_;
  stopsSeen_ = stops;
  Silence(stereo, frames);
  const float step = 1.0f / static_cast<float>(frames);
  for (int c = 0; c < channels_; ++c) {
    Channel& ch = inputs_[c];
    const float target = static_cast<float>(ch.coefficient.load(std::memory_order_acquire));
    if (stopped) ch.gain = target;
    // Pulled even at gain 0, so a muted input keeps advancing.
    ch.input.Pull(scratch_.data(), frames);
    if (ch.gain == target) {
      if (target == 0.0f) continue;
      for (int i = 0; i < 2 * frames; ++i) stereo[i] += target * scratch_[i];
    } else {
      const float from = ch.gain;
      for (int f = 0; f < frames; ++f) {
        // Using f + 1 makes the last frame land on target: from 1 to 0 over 4 frames gives 0.75,
        // 0.5, 0.25, 0.
        const float g = from + (target - from) * step * static_cast<float>(f + 1);
        stereo[2 * f] += g * scratch_[2 * f];
        stereo[2 * f + 1] += g * scratch_[2 * f + 1];
      }
      ch.gain = target;
    }
  }
}

}  // namespace platform::audio

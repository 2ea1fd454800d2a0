#include "platform/audio/Switch.h"

namespace platform::audio {

Switch::Switch(bool enabled) : enabled_(enabled), gain_(enabled ? 1.0f : 0.0f) {}

void Switch::Pull(float* stereo, int frames) {
  input_.Pull(stereo, frames);
  const float target = enabled_.load(std::memory_order_acquire) ? 1.0f : 0.0f;
  if (gain_ == target) {
    if (target == 0.0f) Silence(stereo, frames);
    return;
  }
  const float from = gain_;
  const float step = (target - from) / static_cast<float>(frames);
  for (int f = 0; f < frames; ++f) {
    const float g = from + step * static_cast<float>(f + 1);
    stereo[2 * f] *= g;
    stereo[2 * f + 1] *= g;
  }
  gain_ = target;
}

}  // namespace platform::audio

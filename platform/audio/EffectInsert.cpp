#include "platform/audio/EffectInsert.h"

#include "platform/audio/Engine.h"

namespace platform::audio {

EffectSlot::~EffectSlot() {
  SetEffect(nullptr);
}

void EffectSlot::SetEffect(std::shared_ptr<EffectInsert> effect) {
  current_.store(effect.get(), std::memory_order_release);
  engine_.SyncWithRenderer();
  held_ = std::move(effect);  // the old effect is released here, off the render thread
  engine_.WakeRenderer();
}

void EffectSlot::Pull(float* stereo, int frames) {
  input_.Pull(stereo, frames);
  if (EffectInsert* effect = current_.load(std::memory_order_acquire))
    effect->Process(stereo, frames);
}

}  // namespace platform::audio

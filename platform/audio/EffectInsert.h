#pragma once
// The insert point for an audio effect between the main mixer and the equalizer. An effect works
// in place on the blocks that pass; the slot passes the sound unchanged while it holds none.
//
// Threads: SetEffect on the GUI thread (prepare the effect there, the slot swaps it in); Process
// and Pull on the render thread.
#include <atomic>
#include <memory>

#include "platform/audio/Node.h"

namespace platform::audio {

class Engine;

class EffectInsert {
 public:
  virtual ~EffectInsert() = default;
  // Works in place on `frames` interleaved stereo frames at the chain rate; must not lock,
  // allocate or wait.
  virtual void Process(float* stereo, int frames) = 0;
};

class PassThroughEffect final : public EffectInsert {
 public:
  void Process(float*, int) override {}
};

class EffectSlot final : public Node {
 public:
  explicit EffectSlot(Engine& engine) : engine_(engine) {}
  ~EffectSlot() override;

  void SetInput(Node* node) { input_.Connect(node); }
  // Puts an effect in, or takes it out with null. When the call returns the render thread no
  // longer uses the effect that was in before.
  void SetEffect(std::shared_ptr<EffectInsert> effect);
  std::shared_ptr<EffectInsert> Effect() const { return held_; }

  void Pull(float* stereo, int frames) override;

 private:
  Engine& engine_;
  Inlet input_;
  std::shared_ptr<EffectInsert> held_;
  std::atomic<EffectInsert*> current_{nullptr};
};

}  // namespace platform::audio

#pragma once
// A switch passes its input while enabled and silence while disabled. It pulls its input either
// way, so a player behind a disabled switch keeps running and reporting. Turning it on or off
// fades over one block.
//
// Threads: SetEnabled and wiring on the GUI thread; Pull on the render thread.
#include <atomic>

#include "platform/audio/Node.h"

namespace platform::audio {

class Switch : public Node {
 public:
  explicit Switch(bool enabled = false);

  void SetInput(Node* node) { input_.Connect(node); }
  void SetEnabled(bool enabled) { enabled_.store(enabled, std::memory_order_release); }
  bool Enabled() const { return enabled_.load(std::memory_order_acquire); }

  void Pull(float* stereo, int frames) override;

 private:
  Inlet input_;
  std::atomic<bool> enabled_;
  float gain_;  // render thread
};

// The decoding stage of the Ogg chain. Decoding itself runs in the Ogg player's worker; this
// stage passes the decoded sound on while enabled, like a switch.
class OggDecoderStage final : public Switch {
 public:
  OggDecoderStage() : Switch(false) {}
};

}  // namespace platform::audio

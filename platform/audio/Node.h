#pragma once
// The stages of an audio chain. A chain is pulled from its end: an output asks its input for a
// block, which asks its own inputs, and so on. Every stage works on interleaved stereo float
// frames at the chain rate.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace platform::audio {

constexpr int kChainRate = 44100;     // rate of every playback chain
constexpr int kMaxBlockFrames = 512;  // largest block a stage is ever asked for
constexpr int kBlockFrames = 256;     // block size the renderer uses

inline void Silence(float* stereo, int frames) {
  std::memset(stereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
}

// Below half the step of 16-bit audio nothing can be heard: the engine rests only after sound
// this quiet.
constexpr float kQuietLevel = 1.0f / 65536;

inline bool IsQuiet(const float* stereo, int frames) {
  float peak = 0.0f;
  for (int i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(stereo[i]));
  return peak < kQuietLevel;
}

// A stage of a chain. Pull runs on the render thread only and must fill all `frames` frames
// (at most kMaxBlockFrames), with silence when it has nothing; it never locks, allocates or waits.
class Node {
 public:
  virtual ~Node() = default;
  virtual void Pull(float* stereo, int frames) = 0;
};

// An extra source that an output's device callback pulls and adds to what it plays, such as a
// software synthesizer. Render runs on the device's real-time thread and adds nothing itself:
// it overwrites `frames` interleaved stereo frames at the output's DeviceRate().
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void Render(float* interleavedStereo, int frames) = 0;
  // Asked on the device's thread after Render: true when the source will render nothing but
  // silence until something wakes the output it plays through (Output::WakeDevice).
  virtual bool AtRest() const { return false; }
};

// The input link of a stage. Links are made while wiring, and may be changed while audio runs.
class Inlet {
 public:
  void Connect(Node* node) { node_.store(node, std::memory_order_release); }
  Node* Connected() const { return node_.load(std::memory_order_acquire); }
  void Pull(float* stereo, int frames) {
    if (Node* n = node_.load(std::memory_order_acquire))
      n->Pull(stereo, frames);
    else
      Silence(stereo, frames);
  }

 private:
  std::atomic<Node*> node_{nullptr};
};

}  // namespace platform::audio

#pragma once
// A peak level meter: per channel it follows the peaks of the sound and falls back with a
// half-life (100 ms unless set otherwise). Values run from 0 to kFullScale (a full-scale peak);
// a value-change event (channel, value, min 0, max kFullScale) is raised on the GUI thread when a
// channel's value has changed, at most about 30 times a second per channel.
//
// Threads: handlers on the GUI thread. In a playback chain Pull runs on the render thread and
// passes its input on; Measure serves the recording chain's worker. One thread measures.
#include <array>
#include <atomic>
#include <functional>

#include "platform/audio/GuiEvents.h"
#include "platform/audio/Node.h"

namespace platform::audio {

class Engine;

class LevelMeter final : public Node, public EventTarget {
 public:
  using ValueHandler = std::function<void(int channel, double value, double min, double max)>;
  static constexpr double kFullScale = 32767.0;
  static constexpr int kReportsPerSecond = 30;

  explicit LevelMeter(Engine& engine, int halfLifeMs = 100);
  ~LevelMeter() override;

  void SetInput(Node* node) { input_.Connect(node); }
  void SetOnValueChange(ValueHandler handler) { onValue_ = std::move(handler); }
  int HalfLifeMs() const { return halfLifeMs_; }
  // The value last measured for a channel (0 or 1).
  double Value(int channel) const;

  void Pull(float* stereo, int frames) override;
  void Measure(const float* stereo, int frames, int rate);
  void DeliverOnGui(const GuiEvent& event) override;

 private:
  Engine& engine_;
  const int halfLifeMs_;
  Inlet input_;
  ValueHandler onValue_;
  std::array<std::atomic<double>, 2> values_{};
  // Measuring thread.
  std::array<double, 2> level_{};
  std::array<long, 2> reported_{-1, -1};
  int sinceReport_ = 0;
  int rate_ = 0;
  double decayPerFrame_ = 0;
};

}  // namespace platform::audio

#pragma once
// A mixer: the sum of its input channels, each scaled by its coefficient (1.0 leaves a channel
// unchanged). Coefficient changes glide over one block so that they do not click.
//
// Threads: SetCoefficient, Stop and wiring on the GUI thread; Pull on the render thread.
#include <array>
#include <atomic>
#include <vector>

#include "platform/audio/Node.h"

namespace platform::audio {

class Mixer : public Node {
 public:
  static constexpr int kMaxChannels = 4;
  explicit Mixer(int channels);

  int Channels() const { return channels_; }
  void SetInput(int channel, Node* node);
  // Out-of-range channels are ignored; so are values that are not finite.
  void SetCoefficient(int channel, double coefficient);
  double Coefficient(int channel) const;

  // Drops what the mixer holds of earlier input: the gains jump to their values and the mixer
  // idles until input comes again. The mixer queues no audio of its own, so nothing that was
  // already handed on is affected.
  void Stop();

  void Pull(float* stereo, int frames) override;

 private:
  struct Channel {
    Inlet input;
    std::atomic<double> coefficient{1.0};
    float gain = 1.0f;  // render thread
  };
  const int channels_;
  std::array<Channel, kMaxChannels> inputs_;
  std::atomic<unsigned> stops_{0};
  unsigned stopsSeen_ = 0;
  std::vector<float> scratch_;
};

}  // namespace platform::audio

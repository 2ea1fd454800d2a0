#pragma once
// The ten-band graphic equalizer: octave bands centred on 31.25 Hz to 16 kHz. The sound is split
// into the ten bands by a tree of 8th-order Linkwitz-Riley crossovers (the band edges lie half an
// octave each side of a centre), each band is scaled by its linear gain coefficient, and the
// bands are added up again. With every coefficient at 1.0 the sum has a flat response; 0.0 takes
// a band out (about 19 dB down at its centre, its neighbours' centres untouched within 0.6 dB) and
// 4.0 raises it by about 11 dB. Coefficient changes glide over one block.
//
// Threads: SetBandGain and wiring on the GUI thread; Pull on the render thread.
#include <array>
#include <atomic>
#include <vector>

#include "platform/audio/Node.h"

namespace platform::audio {

class GraphicEqualizer final : public Node {
 public:
  static constexpr int kBands = 10;
  static constexpr double kMaxGain = 4.0;

  GraphicEqualizer();

  void SetInput(Node* node) { input_.Connect(node); }
  // The coefficient of one band, clamped to 0..4; out-of-range bands and values that are not
  // finite are ignored. BandGain reads back exactly what was set.
  void SetBandGain(int band, double gain);
  double BandGain(int band) const;
  static double CentreFrequency(int band);

  // A disabled equalizer passes its input unchanged.
  void SetEnabled(bool enabled) { enabled_.store(enabled); }
  bool Enabled() const { return enabled_.load(); }

  void Pull(float* stereo, int frames) override;

 private:
  typedef double Pair __attribute__((vector_size(16)));  // left and right side by side
  struct Section {
    double b0, b1, b2, a1, a2;
    Pair s1{0, 0}, s2{0, 0};
    Pair Step(Pair in) {  // transposed direct form II
      const Pair out = b0 * in + s1;
      s1 = b1 * in - a1 * out + s2;
      s2 = b2 * in - a2 * out;
      return out;
    }
  };
  struct Crossover {
    std::array<Section, 4> low, high;
    std::array<Section, 2> allpass;
  };

  Inlet input_;
  std::atomic<bool> enabled_{true};
  std::array<std::atomic<double>, kBands> gains_;
  std::array<double, kBands> applied_{};  // render thread
  std::array<Crossover, kBands - 1> crossovers_;
  std::vector<Pair> carry_, acc_;
};

}  // namespace platform::audio

#include "platform/audio/GraphicEqualizer.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

namespace platform::audio {
namespace {

// The two second-order sections of a 4th-order Butterworth filter.
constexpr double kButterworthQ[2] = {0.54119610014619698, 1.3065629648763766};

struct Coefficients {
  double b0, b1, b2, a1, a2;
};

Coefficients Butterworth(double fc, double q, bool highPass) {
  const double k = std::tan(M_PI * fc / kChainRate);
  const double norm = 1.0 / (1.0 + k / q + k * k);
  Coefficients c{};
  if (highPass) {
    c.b0 = norm;
    c.b1 = -2.0 * norm;
  } else {
    c.b0 = k * k * norm;
    c.b1 = 2.0 * c.b0;
  }
  c.b2 = c.b0;
  c.a1 = 2.0 * (k * k - 1.0) * norm;
  c.a2 = (1.0 - k / q + k * k) * norm;
  return c;
}

}  // namespace

GraphicEqualizer::GraphicEqualizer() : carry_(kMaxBlockFrames), acc_(kMaxBlockFrames) {
  for (auto& g : gains_) g.store(1.0);
  applied_.fill(1.0);
  for (int j = 0; j < kBands - 1; ++j) {
    const double edge = CentreFrequency(j) * M_SQRT2;
    Crossover& x = crossovers_[j];
    for (int s = 0; s < 4; ++s) {
      const double q = kButterworthQ[s % 2];
      const Coefficients lo = Butterworth(edge, q, false);
      const Coefficients hi = Butterworth(edge, q, true);
      x.low[s] = Section{lo.b0, lo.b1, lo.b2, lo.a1, lo.a2};
      x.high[s] = Section{hi.b0, hi.b1, hi.b2, hi.a1, hi.a2};
    }
    // Low plus high of the crossover is this all-pass: the bands split off earlier go through it
    // so that all bands stay in phase.
    for (int s = 0; s < 2; ++s) {
      const Coefficients lo = Butterworth(edge, kButterworthQ[s], false);
      x.allpass[s] = Section{lo.a2, lo.a1, 1.0, lo.a1, lo.a2};
    }
  }
}

double GraphicEqualizer::CentreFrequency(int band) {
  return 31.25 * std::ldexp(1.0, band);
}

void GraphicEqualizer::SetBandGain(int band, double gain) {
  if (band < 0 || band >= kBands || !std::isfinite(gain)) return;
  gains_[band].store(std::clamp(gain, 0.0, kMaxGain), std::memory_order_release);
}

double GraphicEqualizer::BandGain(int band) const {
  if (band < 0 || band >= kBands) return 0.0;
  return gains_[band].load(std::memory_order_acquire);
}

void GraphicEqualizer::Pull(float* stereo, int frames) {
  input_.Pull(stereo, frames);
  if (!enabled_.load(std::memory_order_acquire)) return;
  // Decaying filter states must not turn into denormals, which are slow.
  const unsigned csr = _mm_getcsr();
  _mm_setcsr(csr | 0x8040);

  for (int i = 0; i < frames; ++i) {
    carry_[i] = Pair{stereo[2 * i], stereo[2 * i + 1]};
    acc_[i] = Pair{0, 0};
  }
  const double step = 1.0 / frames;
  for (int j = 0; j < kBands - 1; ++j) {
    // One pass per crossover with every section in the loop body: the sections' chains are
    // independent of each other from one frame to the next, so they run side by side.
    Crossover& x = crossovers_[j];
    auto low = x.low;
    auto high = x.high;
    auto allpass = x.allpass;
    const double target = gains_[j].load(std::memory_order_acquire);
    const double from = applied_[j];
    const double slope = (target - from) * step;
    const bool compensate = j > 0;
    for (int i = 0; i < frames; ++i) {
      const Pair in = carry_[i];
      Pair lo = in, hi = in, acc = acc_[i];
      for (Section& s : low) lo = s.Step(lo);
      for (Section& s : high) hi = s.Step(hi);
      if (compensate)
        for (Section& s : allpass) acc = s.Step(acc);
      acc_[i] = acc + (from + slope * (i + 1)) * lo;
      carry_[i] = hi;
    }
    x.low = low;
    x.high = high;
    x.allpass = allpass;
    applied_[j] = target;
  }
  {
    const double target = gains_[kBands - 1].load(std::memory_order_acquire);
    const double from = applied_[kBands - 1];
    const double slope = (target - from) * step;
    for (int i = 0; i < frames; ++i) acc_[i] += (from + slope * (i + 1)) * carry_[i];
    applied_[kBands - 1] = target;
  }

  for (int i = 0; i < frames; ++i) {
    stereo[2 * i] = static_cast<float>(acc_[i][0]);
    stereo[2 * i + 1] = static_cast<float>(acc_[i][1]);
  }
  _mm_setcsr(csr);
}

}  // namespace platform::audio

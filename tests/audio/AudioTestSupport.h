#pragma once
// Helpers of the audio engine's tests: test signals, a level measure at one frequency, running
// the command-line tools that make fixtures and check files.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cmath>
#include <vector>

#include "platform/audio/Node.h"

namespace audio_test {

// A sine tone as a chain stage, counting how many frames were pulled from it.
class ToneSource final : public platform::audio::Node {
 public:
  explicit ToneSource(double hz, double amplitude = 0.5, int rate = platform::audio::kChainRate)
      : hz_(hz), amplitude_(amplitude), rate_(rate) {}
  void Pull(float* stereo, int frames) override {
    for (int i = 0; i < frames; ++i) {
      const float v = static_cast<float>(amplitude_ * std::sin(2 * M_PI * hz_ * (n_ + i) / rate_));
      stereo[2 * i] = stereo[2 * i + 1] = v;
    }
    n_ += frames;
  }
  long pulled() const { return n_; }

 private:
  double hz_, amplitude_;
  int rate_;
  long n_ = 0;
};

// Amplitude of the component at `hz` in one channel of interleaved frames (Hann window), in dB
// relative to full scale.
inline double LevelDb(const std::vector<float>& interleaved, int channels, int channel, double hz,
                      int rate) {
  const std::size_t n = interleaved.size() / static_cast<std::size_t>(channels);
  double re = 0, im = 0, wsum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w =
        0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n));
    const double x =
        interleaved[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    const double phase = 2 * M_PI * hz * static_cast<double>(i) / rate;
    re += w * x * std::cos(phase);
    im += w * x * std::sin(phase);
    wsum += w;
  }
  const double amplitude = 2 * std::sqrt(re * re + im * im) / wsum;
  return 20 * std::log10(std::max(amplitude, 1e-12));
}

inline double RmsOf(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += static_cast<double>(x) * x;
  return v.empty() ? 0 : std::sqrt(s / static_cast<double>(v.size()));
}

// Runs a program; returns its standard output, and the exit code through `code`.
inline QString RunTool(const QString& program, const QStringList& args, int* code = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (code) *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace audio_test

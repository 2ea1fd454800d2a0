#pragma once
// What the benchmarks that measure the step clock share: a MIDI output that stamps the moment
// each message leaves, quantiles, and the lateness of a bare multimedia timer to compare with.
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "common/WaveTimer.h"
#include "shell/midi/UnitMIDI.h"

namespace bench_support {

using Clock = std::chrono::steady_clock;

// The moments messages left the MIDI layer, in order.
class StampingOut : public TXKMIDIOut {
 public:
  QString GetName() override { return QStringLiteral("stamps"); }
  std::mutex m;
  std::vector<Clock::time_point> times;

 protected:
  void SendBytes(std::span<const uint8_t>) override {
    const auto now = Clock::now();
    std::lock_guard lock(m);
    times.push_back(now);
  }
};

// ZT_BENCH_SECONDS, or `fallback` when it is not set.
inline int BenchSeconds(int fallback) {
  const int s = qEnvironmentVariableIntValue("ZT_BENCH_SECONDS");
  return s > 0 ? s : fallback;
}

// Sorts `v` and gives its quantile q (0 for an empty list).
inline double Quantile(std::vector<double>& v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// How late each event of a bare timer of `interval` ms comes, in ms, over `seconds`: a timer
// of the step clock's kind, with an approach that does nothing.
inline std::vector<double> BareTimerLateness(uint16_t interval, int seconds) {
  std::mutex m;
  std::vector<Clock::time_point> fired;
  TMultimediaTimer timer;
  timer.SetInterval(interval);
  timer.SetResolution(interval);
  timer.OnApproach = [](QObject*) {};
  timer.OnTimer = [&](QObject*) {
    const auto now = Clock::now();
    std::lock_guard lock(m);
    fired.push_back(now);
  };
  const auto start = Clock::now();
  timer.SetEnabled(true);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  timer.SetEnabled(false);
  std::vector<double> late;
  for (const auto& t : fired) {
    const double ms = std::chrono::duration<double, std::milli>(t - start).count();
    late.push_back(ms - std::floor(ms / interval) * interval);
  }
  return late;
}

}  // namespace bench_support

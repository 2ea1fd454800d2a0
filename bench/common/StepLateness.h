#pragma once
// What the benchmarks that measure the step clock share: a MIDI output that stamps the moment
// each message leaves, the moment each timer started counting its periods, quantiles, and the
// lateness of a bare multimedia timer to compare with.
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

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

// The system's timers, noting when each one starts: its deadlines are that moment plus whole
// periods. Stamping before the start call instead would count the call's own time, and any
// stall of the calling thread in it, into the lateness of every tick that follows.
class StartStamps : public platform::timer::TimerService {
 public:
  bool Capabilities(platform::timer::TimeCaps& caps) override {
    return system_->Capabilities(caps);
  }
  void BeginPeriod(uint32_t ms) override { system_->BeginPeriod(ms); }
  void EndPeriod(uint32_t ms) override { system_->EndPeriod(ms); }
  uint32_t StartPeriodic(uint32_t periodMs, uint32_t resolutionMs,
                         std::function<void()> callback) override {
    const auto now = Clock::now();
    const uint32_t id = system_->StartPeriodic(periodMs, resolutionMs, std::move(callback));
    std::lock_guard lock(m_);
    started_[id] = now;
    return id;
  }
  void Kill(uint32_t id) override { system_->Kill(id); }

  Clock::time_point StartOf(uint32_t id) {
    std::lock_guard lock(m_);
    const auto it = started_.find(id);
    if (id == 0 || it == started_.end()) {
      std::fprintf(stderr, "timer %u was not started through StartStamps\n", id);
      std::abort();
    }
    return it->second;
  }

 private:
  std::shared_ptr<platform::timer::TimerService> system_ = platform::timer::SystemTimers();
  std::mutex m_;
  std::map<uint32_t, Clock::time_point> started_;
};

// The stamping service, installed for the program's lifetime on the first call: call it
// before any timer the benchmark measures starts.
inline StartStamps& TimerStarts() {
  static const auto stamps = [] {
    auto s = std::make_shared<StartStamps>();
    platform::timer::InstallTimers(s);
    return s;
  }();
  return *stamps;
}

// When the running `timer` started counting its periods.
inline Clock::time_point StartOf(const TMultimediaTimer& timer) {
  return TimerStarts().StartOf(static_cast<uint32_t>(timer.TimerID()));
}

// The time the virtual machine's host has kept this machine's processors from running though
// they had work (the kernel's "steal" time, summed over processors), in ms; 0 where the
// kernel does not tell. Its rise over a run tells how much of the run the host took away.
inline double StolenMs() {
  std::FILE* f = std::fopen("/proc/stat", "r");
  if (!f) return 0;
  unsigned long long v[8] = {};
  const int n = std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2],
                            &v[3], &v[4], &v[5], &v[6], &v[7]);
  std::fclose(f);
  const long hz = sysconf(_SC_CLK_TCK);
  return n == 8 && hz > 0 ? static_cast<double>(v[7]) * 1000.0 / static_cast<double>(hz) : 0;
}

// How many page faults of this process so far had to read the page back from disk.
inline double MajorFaults() {
  rusage usage{};
  return getrusage(RUSAGE_SELF, &usage) == 0 ? static_cast<double>(usage.ru_majflt) : 0;
}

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

// How late each tick's first message came after its deadline (`start` plus whole
// `interval`s), in ms, from the moments messages left, in order; and how many ticks sent
// nothing. The lead-in tick sends nothing and is not counted.
struct TickLateness {
  std::vector<double> late;
  int64_t silent = 0;
};
inline TickLateness FirstMessageLateness(const std::vector<Clock::time_point>& times,
                                         Clock::time_point start, double interval) {
  TickLateness result;
  int64_t lastTick = 1;
  for (const auto& t : times) {
    const double ms = std::chrono::duration<double, std::milli>(t - start).count();
    const auto tick = static_cast<int64_t>(ms / interval);
    if (tick == lastTick) continue;  // the later messages of a tick
    result.late.push_back(ms - static_cast<double>(tick) * interval);
    result.silent += std::max<int64_t>(0, tick - lastTick - 1);
    lastTick = tick;
  }
  return result;
}

// A bare timer of `interval` ms, of the step clock's kind, running from its construction on.
class BareTimerRun {
 public:
  explicit BareTimerRun(uint16_t interval) : interval_(interval) {
    timer_.SetInterval(interval);
    timer_.SetResolution(interval);
    timer_.OnTimer = [this](QObject*) {
      const auto now = Clock::now();
      std::lock_guard lock(m_);
      fired_.push_back(now);
    };
    TimerStarts();
    timer_.SetEnabled(true);
    start_ = StartOf(timer_);
  }

  // Stops the timer and gives how late each of its events came, in ms.
  std::vector<double> Lateness() {
    timer_.SetEnabled(false);
    std::lock_guard lock(m_);
    std::vector<double> late;
    for (const auto& t : fired_) {
      const double ms = std::chrono::duration<double, std::milli>(t - start_).count();
      late.push_back(ms - std::floor(ms / interval_) * interval_);
    }
    return late;
  }

 private:
  uint16_t interval_;
  Clock::time_point start_;
  std::mutex m_;
  std::vector<Clock::time_point> fired_;
  TMultimediaTimer timer_;  // last, so that it stops before what its handler writes goes
};

// How late each event of a bare timer of `interval` ms comes, in ms, over `seconds`.
inline std::vector<double> BareTimerLateness(uint16_t interval, int seconds) {
  BareTimerRun timer(interval);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return timer.Lateness();
}

}  // namespace bench_support

// Lateness of the multimedia timer: how long after its ideal deadline (start + k * period)
// each event fires, at a 1 ms period and near the step clock's period at 130 BPM (115 ms),
// on an idle machine and with two cores kept busy. Counters in ms; a period missed
// altogether (the timer skips it) is counted apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/common/StepLateness.h"
#include "common/WaveTimer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEvents = 500;

void BM_TimerLateness(benchmark::State& state) {
  const auto period = static_cast<uint16_t>(state.range(0));
  const bool loaded = state.range(1) != 0;
  std::vector<double> late;
  int64_t missed = 0;
  bench_support::TimerStarts();
  for (auto _ : state) {
    std::atomic<bool> stopBusy{false};
    std::vector<std::thread> busy;
    if (loaded)
      for (int i = 0; i < 2; ++i)
        busy.emplace_back([&] {
          volatile unsigned long spin = 0;
          while (!stopBusy.load(std::memory_order_relaxed)) spin = spin + 1;
        });

    late.clear();
    late.reserve(kEvents);
    std::mutex mutex;
    std::condition_variable done;
    TMultimediaTimer timer;
    timer.SetInterval(period);
    timer.SetResolution(period);
    // The deadline of the next event, kept as the timer keeps it: start + k * period, and
    // after a period missed altogether, the next deadline still ahead.
    const auto step = std::chrono::milliseconds(period);
    Clock::time_point deadline;
    timer.OnTimer = [&](QObject*) {
      const auto now = Clock::now();
      std::lock_guard lock(mutex);
      if (late.size() >= kEvents) return;
      late.push_back(std::chrono::duration<double, std::milli>(now - deadline).count());
      deadline += step;
      const auto end = Clock::now();
      if (deadline <= end) {
        const auto skipped = (end - deadline) / step + 1;
        missed += skipped;
        deadline += skipped * step;
      }
      if (late.size() == kEvents) done.notify_all();
    };
    {
      // An early first event waits for its deadline to be known.
      std::unique_lock lock(mutex);
      timer.SetEnabled(true);
      deadline = bench_support::StartOf(timer) + step;
      done.wait(lock, [&] { return late.size() >= kEvents; });
    }
    timer.SetEnabled(false);
    stopBusy = true;
    for (auto& t : busy) t.join();
  }
  std::sort(late.begin(), late.end());
  state.counters["median_ms"] = late[late.size() / 2];
  state.counters["p99_ms"] = late[late.size() * 99 / 100];
  state.counters["max_ms"] = late.back();
  state.counters["missed_periods"] = static_cast<double>(missed);
  state.counters["realtime"] = platform::timer::RealTimeTimersAllowed() ? 1 : 0;
}

BENCHMARK(BM_TimerLateness)
    ->ArgNames({"period_ms", "busy_cores"})
    ->Args({1, 0})
    ->Args({1, 2})
    ->Args({115, 0})
    ->Args({115, 2})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

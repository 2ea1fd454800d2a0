#pragma once
// How busy the GUI thread is: every stretch from its event loop waking to its next wait (the
// dispatcher's awake and aboutToBlock), and the processor time of the thread and of the whole
// process over the same span.
//
// The stretches come from the Unix event dispatcher, which reports each wake-up before it
// handles anything: the benchmark sets QT_NO_GLIB before the application exists (the glib
// dispatcher reports them around its whole iteration). Create it on the GUI thread.
#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <pthread.h>

namespace bench_support {

// Processor time of a clock (a thread's or the process's), in ms.
inline double CpuMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

class GuiBusy {
 public:
  using Clock = std::chrono::steady_clock;

  GuiBusy() {
    pthread_getcpuclockid(pthread_self(), &thread_);
    auto* dispatcher = QAbstractEventDispatcher::instance();
    awake_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] {
      if (!busy_) {
        busy_ = true;
        since_ = Clock::now();
        sinceCpu_ = CpuMs(thread_);
      }
    });
    block_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
      if (!busy_) return;
      busy_ = false;
      if (counting_) {
        stretches_.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - since_).count());
        cpuStretches_.push_back(CpuMs(thread_) - sinceCpu_);
        starts_.push_back(since_);
      }
    });
  }
  ~GuiBusy() {
    QObject::disconnect(awake_);
    QObject::disconnect(block_);
  }

  void Start() {
    stretches_.clear();
    cpuStretches_.clear();
    starts_.clear();
    counting_ = true;
    wallStart_ = Clock::now();
    threadStart_ = CpuMs(thread_);
    processStart_ = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  }

  struct Figures {
    double longestMs = 0;
    double p99Ms = 0;
    int over1Ms = 0;
    // The same over the thread's own processor time in each stretch: what the GUI thread's
    // work took, without the time the machine gave its core to other threads meanwhile.
    double longestCpuMs = 0;
    double p99CpuMs = 0;
    // The five stretches of the most processor time: when each began, its processor time and
    // its length.
    struct Stretch {
      Clock::time_point start;
      double cpuMs, wallMs;
    };
    std::vector<Stretch> busiest;
    double guiCpuPct = 0;
    double processCpuPct = 0;
  };
  Figures Stop() {
    counting_ = false;
    const double wall =
        std::chrono::duration<double, std::milli>(Clock::now() - wallStart_).count();
    Figures f;
    f.guiCpuPct = wall > 0 ? (CpuMs(thread_) - threadStart_) * 100 / wall : 0;
    f.processCpuPct = wall > 0 ? (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart_) * 100 / wall : 0;
    for (size_t i = 0; i < stretches_.size(); ++i)
      f.busiest.push_back({starts_[i], cpuStretches_[i], stretches_[i]});
    std::sort(f.busiest.begin(), f.busiest.end(),
              [](const auto& a, const auto& b) { return a.cpuMs > b.cpuMs; });
    if (f.busiest.size() > 5) f.busiest.resize(5);
    const auto longestAndP99 = [](std::vector<double>& v, double& longest, double& p99) {
      std::sort(v.begin(), v.end());
      if (v.empty()) return;
      longest = v.back();
      p99 = v[static_cast<size_t>(0.99 * static_cast<double>(v.size() - 1))];
    };
    longestAndP99(stretches_, f.longestMs, f.p99Ms);
    longestAndP99(cpuStretches_, f.longestCpuMs, f.p99CpuMs);
    f.over1Ms = static_cast<int>(stretches_.end() -
                                 std::upper_bound(stretches_.begin(), stretches_.end(), 1.0));
    return f;
  }

 private:
  clockid_t thread_{};
  QMetaObject::Connection awake_, block_;
  bool busy_ = false;
  bool counting_ = false;
  Clock::time_point since_;
  double sinceCpu_ = 0;
  Clock::time_point wallStart_;
  double threadStart_ = 0, processStart_ = 0;
  std::vector<double> stretches_, cpuStretches_;
  std::vector<Clock::time_point> starts_;
};

}  // namespace bench_support

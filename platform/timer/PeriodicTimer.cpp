#include "platform/timer/PeriodicTimer.h"

#include "platform/timer/RealTime.h"

#include <pthread.h>
#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace platform::timer {

namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC; waits use absolute deadlines
constexpr uint32_t kPeriodMin = 1;
constexpr uint32_t kPeriodMax = 1000000;
// A long wait wakes later than a short one (the core may have gone into a deep idle state,
// the wake-up is batched with others), so a timer wakes this long before its deadline and
// closes in with short sleeps, the last stretch polling the clock.
constexpr auto kCloseInLead = std::chrono::microseconds(1500);
constexpr auto kShortSleep = std::chrono::microseconds(100);
constexpr auto kPollLead = std::chrono::microseconds(150);
// Periods below this are short waits already.
constexpr auto kCloseInFromPeriod = std::chrono::milliseconds(4);

enum class RealTime { Unknown, Allowed, Refused };
std::atomic<RealTime> realTime{RealTime::Unknown};

Scheduling PrepareTimerThread() {
  pthread_setname_np(pthread_self(), "zt-timer");
  prctl(PR_SET_TIMERSLACK, 1UL);
  const Scheduling got = RaiseThisThread(kTimerPriority);
  const bool allowed = got == Scheduling::RealTime || got == Scheduling::RealTimeByRealtimeKit;
  realTime = allowed ? RealTime::Allowed : RealTime::Refused;
  return got;
}

struct Timer {
  std::mutex mutex;
  // Waits on this pick up the absolute deadline on the monotonic clock
  // (pthread_cond_clockwait), and a Kill wakes them at once.
  std::condition_variable wake;
  bool ready = false;
  // Written under the mutex; read without it while closing in on a deadline.
  std::atomic<bool> stop{false};
  Clock::time_point first;
  Clock::duration period;
  std::function<void()> callback;
  std::thread thread;
  // What the thread got at its start (a Scheduling), kNotStarted until then. Held as an int:
  // an atomic optional is not lock-free with every compiler.
  static constexpr int kNotStarted = -1;
  std::atomic<int> scheduling{kNotStarted};
};

// The last stretch before `deadline`, with the mutex let go: short sleeps, then polling.
// False when the timer was stopped meanwhile.
bool CloseIn(const Timer& t, Clock::time_point deadline) {
  for (;;) {
    if (t.stop.load(std::memory_order_acquire)) return false;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return true;
    if (left > kPollLead)
      std::this_thread::sleep_for(std::min<Clock::duration>(kShortSleep, left - kPollLead));
    else
      std::this_thread::yield();
  }
}

void Call(const std::function<void()>& f) {
  try {
    f();
  } catch (...) {
    // The callback's owner reports its own errors; none may end this thread.
  }
}

void Run(const std::shared_ptr<Timer>& t) {
  t->scheduling.store(static_cast<int>(PrepareTimerThread()));
  std::unique_lock lock(t->mutex);
  t->wake.wait(lock, [&] { return t->ready || t->stop; });
  const bool closeIn = t->period >= kCloseInFromPeriod;
  Clock::time_point next = t->first;
  while (!t->stop) {
    const Clock::time_point wakeAt = closeIn ? next - kCloseInLead : next;
    if (t->wake.wait_until(lock, wakeAt, [&] { return t->stop.load(); })) break;
    lock.unlock();
    if (closeIn && !CloseIn(*t, next)) break;
    Call(t->callback);
    lock.lock();
    next += t->period;
    const Clock::time_point now = Clock::now();
    if (next <= now) next += ((now - next) / t->period + 1) * t->period;
  }
}

class SystemTimerService : public TimerService {
 public:
  // At process end: timers still running stop after their current callback.
  ~SystemTimerService() override {
    std::map<uint32_t, std::shared_ptr<Timer>> left;
    {
      std::lock_guard lock(mutex_);
      left.swap(timers_);
    }
    for (auto& [id, t] : left) Stop(t);
  }

  bool Capabilities(TimeCaps& caps) override {
    caps = {kPeriodMin, kPeriodMax};
    return true;
  }
  // Every timer thread waits for exact deadlines, so there is no system resolution to raise.
  void BeginPeriod(uint32_t) override {}
  void EndPeriod(uint32_t) override {}

  uint32_t StartPeriodic(uint32_t periodMs, uint32_t, std::function<void()> callback) override {
    if (periodMs < kPeriodMin || periodMs > kPeriodMax || !callback) return 0;
    auto t = std::make_shared<Timer>();
    t->period = std::chrono::milliseconds(periodMs);
    t->first = Clock::now() + t->period;
    t->callback = std::move(callback);
    try {
      t->thread = std::thread([t] { Run(t); });
    } catch (const std::system_error&) {
      return 0;
    }
    {
      std::lock_guard lock(t->mutex);
      t->ready = true;
    }
    t->wake.notify_all();
    std::lock_guard lock(mutex_);
    uint32_t id = next_++;
    if (id == 0) id = next_++;
    timers_[id] = std::move(t);
    return id;
  }

  void Kill(uint32_t id) override {
    std::shared_ptr<Timer> t;
    {
      std::lock_guard lock(mutex_);
      auto it = timers_.find(id);
      if (it == timers_.end()) return;
      t = std::move(it->second);
      timers_.erase(it);
    }
    Stop(t);
  }

  std::vector<Scheduling> Schedulings() {
    std::vector<Scheduling> all;
    std::lock_guard lock(mutex_);
    for (const auto& [id, t] : timers_)
      if (const int got = t->scheduling.load(); got != Timer::kNotStarted)
        all.push_back(static_cast<Scheduling>(got));
    return all;
  }

 private:
  static void Stop(const std::shared_ptr<Timer>& t) {
    {
      std::lock_guard lock(t->mutex);
      t->stop = true;
    }
    t->wake.notify_all();
    if (t->thread.get_id() == std::this_thread::get_id())
      t->thread.detach();  // killed from its own callback: the thread ends when it returns
    else
      t->thread.join();
  }

  std::mutex mutex_;
  std::map<uint32_t, std::shared_ptr<Timer>> timers_;
  uint32_t next_ = 1;
};

std::mutex installMutex;
std::shared_ptr<TimerService>& Installed() {
  static std::shared_ptr<TimerService> installed;
  return installed;
}

}  // namespace

std::shared_ptr<TimerService> SystemTimers() {
  static const std::shared_ptr<TimerService> system = std::make_shared<SystemTimerService>();
  return system;
}

std::shared_ptr<TimerService> Timers() {
  std::lock_guard lock(installMutex);
  return Installed() ? Installed() : SystemTimers();
}

std::shared_ptr<TimerService> InstallTimers(std::shared_ptr<TimerService> service) {
  std::lock_guard lock(installMutex);
  auto old = std::move(Installed());
  Installed() = std::move(service);
  return old;
}

std::vector<Scheduling> SystemTimerSchedulings() {
  return static_cast<SystemTimerService&>(*SystemTimers()).Schedulings();
}

bool RealTimeTimersAllowed() {
  if (realTime == RealTime::Unknown) std::thread(PrepareTimerThread).join();
  return realTime == RealTime::Allowed;
}

}  // namespace platform::timer

#pragma once
// Periodic timers that run their callback on a thread of their own, for work that must keep
// time while the GUI thread is busy.
//
// Each running timer has one thread that waits for absolute deadlines on the monotonic
// clock (start + k * period), with SCHED_FIFO where the system allows it and normal
// priority otherwise. A late period is not made up for: the schedule skips to the next
// deadline still ahead, so callbacks never bunch up.
//
// Kill may be called from any thread, also from inside the timer's own callback. When it
// returns, no callback of that timer runs any more, except the one that called it.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace platform::timer {

// How long before its deadline a timer of a longer period wakes and closes in on it.
constexpr int kApproachLeadUs = 1500;
constexpr uint32_t kApproachFromPeriodMs = 4;

struct TimeCaps {
  uint32_t wPeriodMin = 0;  // ms
  uint32_t wPeriodMax = 0;  // ms
};

class TimerService {
 public:
  virtual ~TimerService() = default;
  // False (and caps left alone) when the capabilities cannot be read.
  virtual bool Capabilities(TimeCaps& caps) = 0;
  // Asks for a timer resolution for as long as a timer needs it; calls pair up.
  virtual void BeginPeriod(uint32_t ms) = 0;
  virtual void EndPeriod(uint32_t ms) = 0;
  // Starts a periodic timer whose first call comes one period from now; returns its id, or
  // 0 when the timer is refused (period outside the capabilities, no thread).
  virtual uint32_t StartPeriodic(uint32_t periodMs, uint32_t resolutionMs,
                                 std::function<void()> callback) = 0;
  // The same, and `approach` called on the timer's thread shortly (kApproachLeadUs) before
  // each deadline of a period of at least kApproachFromPeriodMs, for an owner that wants
  // another thread awake when the event comes. A service without that calls only `callback`.
  virtual uint32_t StartPeriodic(uint32_t periodMs, uint32_t resolutionMs,
                                 std::function<void()> callback, std::function<void()> approach) {
    (void)approach;
    return StartPeriodic(periodMs, resolutionMs, std::move(callback));
  }
  virtual void Kill(uint32_t id) = 0;
};

// The service in use: the system's, unless a test installed another. A timer is killed on
// the service that started it.
std::shared_ptr<TimerService> Timers();
// Replaces the service in use (nullptr: back to the system's); returns the old one.
std::shared_ptr<TimerService> InstallTimers(std::shared_ptr<TimerService> service);

// The system's service: capabilities 1 to 1000000 ms.
std::shared_ptr<TimerService> SystemTimers();
// Whether timer threads get real-time scheduling on this system.
bool RealTimeTimersAllowed();

// For its lifetime the calling thread runs with real-time scheduling just below the timer
// threads', where the system allows it: for the short stretch in which another thread (the
// GUI thread) waits for a timer's event and does its work, so that other programs' load does
// not hold it back. Keep the stretch short: nothing of normal priority runs on that core
// meanwhile.
class RealTimeStretch {
 public:
  RealTimeStretch();
  ~RealTimeStretch();
  RealTimeStretch(const RealTimeStretch&) = delete;
  RealTimeStretch& operator=(const RealTimeStretch&) = delete;

 private:
  bool raised_ = false;
  int oldPolicy_ = 0;
  int oldPriority_ = 0;
};

}  // namespace platform::timer

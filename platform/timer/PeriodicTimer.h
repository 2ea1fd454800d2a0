#pragma once
// Periodic timers that run their callback on a thread of their own, for work that must keep
// time while the GUI thread is busy.
//
// Each running timer has one thread that waits for absolute deadlines on the monotonic
// clock (start + k * period), with real-time priority where the system (or RealtimeKit)
// allows it and normal priority otherwise (see RealTime.h). A late period is not made up for: the
// schedule skips to the next deadline still ahead, so callbacks never bunch up.
//
// Kill may be called from any thread, also from inside the timer's own callback. When it
// returns, no callback of that timer runs any more, except the one that called it.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/timer/RealTime.h"

namespace platform::timer {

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
  virtual void Kill(uint32_t id) = 0;
};

// The service in use: the system's, unless a test installed another. A timer is killed on
// the service that started it.
std::shared_ptr<TimerService> Timers();
// Replaces the service in use (nullptr: back to the system's); returns the old one.
std::shared_ptr<TimerService> InstallTimers(std::shared_ptr<TimerService> service);

// The system's service: capabilities 1 to 1000000 ms.
std::shared_ptr<TimerService> SystemTimers();
// What each running timer thread of the system's service got at its start, in the order of
// the timers' ids (threads still starting are left out).
std::vector<Scheduling> SystemTimerSchedulings();
// Whether timer threads get real-time scheduling on this system.
bool RealTimeTimersAllowed();

}  // namespace platform::timer

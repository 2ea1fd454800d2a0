#pragma once
// A timer service on a clock of the test's own: time moves only when the test advances it, and
// each timer's callbacks then run on the test's thread, one per period passed. Tests of what
// the song's clocks play in which order hold however slow the machine is.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/timer/PeriodicTimer.h"

namespace test_support {

class SteppedTimers : public platform::timer::TimerService {
 public:
  // Puts a stepped service in place of the system's for the timers started from now on;
  // Uninstall goes back to the system's.
  static std::shared_ptr<SteppedTimers> Install() {
    auto timers = std::make_shared<SteppedTimers>();
    platform::timer::InstallTimers(timers);
    return timers;
  }
  static void Uninstall() { platform::timer::InstallTimers(nullptr); }

  bool Capabilities(platform::timer::TimeCaps& caps) override {
    caps = {1, 1000000};
    return true;
  }
  void BeginPeriod(uint32_t) override {}
  void EndPeriod(uint32_t) override {}
  uint32_t StartPeriodic(uint32_t periodMs, uint32_t, std::function<void()> callback) override {
    timers_[next_] = {periodMs, now_ + periodMs, std::move(callback)};
    return next_++;
  }
  void Kill(uint32_t id) override { timers_.erase(id); }

  // Moves the clock on by `ms`, running every callback that falls due on the way, in order of
  // their due times. A callback may start or kill timers.
  void Advance(uint64_t ms) {
    const uint64_t until = now_ + ms;
    for (;;) {
      auto due = timers_.end();
      for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second.next <= until &&
            (due == timers_.end() || it->second.next < due->second.next))
          due = it;
      if (due == timers_.end()) break;
      now_ = due->second.next;
      due->second.next += due->second.period;
      const std::function<void()> callback = due->second.callback;  // may kill its timer
      callback();
    }
    now_ = until;
  }
  uint64_t Now() const { return now_; }
  bool Running() const { return !timers_.empty(); }

 private:
  struct Timer {
    uint64_t period;
    uint64_t next;
    std::function<void()> callback;
  };
  std::map<uint32_t, Timer> timers_;
  uint32_t next_ = 1;
  uint64_t now_ = 0;
};

}  // namespace test_support

// The multimedia timer component over a scripted timer service (start, stop, clamping,
// refusal), and over the system's timer threads (firing, self-disabling, destruction).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "common/WaveTimer.h"
#include "tests/TestSupport.h"

using namespace std::chrono_literals;
using platform::timer::TimeCaps;

namespace {

class ScriptedTimers : public platform::timer::TimerService {
 public:
  TimeCaps caps{1, 1000000};
  bool capsReadable = true;
  bool refuse = false;
  std::vector<std::string> log;
  std::map<uint32_t, std::function<void()>> running;

  bool Capabilities(TimeCaps& c) override {
    if (capsReadable) c = caps;
    return capsReadable;
  }
  void BeginPeriod(uint32_t ms) override { log.push_back("begin " + std::to_string(ms)); }
  void EndPeriod(uint32_t ms) override { log.push_back("end " + std::to_string(ms)); }
  uint32_t StartPeriodic(uint32_t period, uint32_t res, std::function<void()> cb) override {
    log.push_back("start " + std::to_string(period) + " " + std::to_string(res));
    if (refuse) return 0;
    running[next_] = std::move(cb);
    return next_++;
  }
  void Kill(uint32_t id) override {
    log.push_back("kill " + std::to_string(id));
    running.erase(id);
  }
  void Fire() {
    auto copy = running;
    for (auto& [id, cb] : copy) cb();
  }

 private:
  uint32_t next_ = 1;
};

class WaveTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::timer::InstallTimers(timers); }
  void TearDown() override { platform::timer::InstallTimers(nullptr); }
  std::shared_ptr<ScriptedTimers> timers = std::make_shared<ScriptedTimers>();
};

TEST_F(WaveTimerTest, NewTimerIsStoppedWithItsDefaults) {
  TMultimediaTimer t;
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(t.Interval(), 1000);
  EXPECT_EQ(t.Resolution(), 100);
  EXPECT_EQ(t.TimerID(), 0);
  EXPECT_TRUE(timers->log.empty());
}

TEST_F(WaveTimerTest, StartRunsOnePeriodicTimerAndFiresTheEvent) {
  TMultimediaTimer t;
  int fired = 0;
  QObject* sender = nullptr;
  t.OnTimer = [&](QObject* s) {
    ++fired;
    sender = s;
  };
  t.SetInterval(94);
  t.SetResolution(94);
  t.SetEnabled(true);
  t.SetEnabled(true);
  EXPECT_EQ(timers->log, (std::vector<std::string>{"begin 94", "start 94 94"}));
  EXPECT_NE(t.TimerID(), 0);
  timers->Fire();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(sender, &t);
  t.SetEnabled(false);
  t.SetEnabled(false);
  EXPECT_EQ(timers->log.back(), "end 94");
  EXPECT_EQ(timers->log.size(), 4u);
  EXPECT_EQ(t.TimerID(), 0);
}

TEST_F(WaveTimerTest, StartSettlesResolutionAndInterval) {
  struct Case {
    uint16_t interval, resolution;
    TimeCaps caps;
    uint16_t wantInterval, wantResolution;
    bool wantRunning;
  };
  const Case cases[] = {
      {5, 10, {1, 1000000}, 10, 10, true},  // interval raised to the resolution
      {50, 0, {1, 1000000}, 50, 1, true},   // resolution raised to the smallest period
      {0, 0, {1, 1000000}, 1, 1, true},     // interval 0 runs at the smallest period
      {20, 30, {1, 16}, 20, 16, true},      // resolution lowered to the largest period
      {0, 0, {0, 0}, 0, 0, false},          // no capabilities: interval 0 starts nothing
  };
  for (const Case& c : cases) {
    timers->caps = c.caps;
    TMultimediaTimer t;
    t.SetInterval(c.interval);
    t.SetResolution(c.resolution);
    t.SetEnabled(true);
    EXPECT_EQ(t.Interval(), c.wantInterval);
    EXPECT_EQ(t.Resolution(), c.wantResolution);
    EXPECT_EQ(t.TimerID() != 0, c.wantRunning);
    EXPECT_TRUE(t.Enabled());  // also "enabled, not started" in the last case
  }
}

TEST_F(WaveTimerTest, NewIntervalOrResolutionRestartsARunningTimer) {
  TMultimediaTimer t;
  t.SetInterval(94);
  t.SetResolution(94);
  t.SetEnabled(true);
  const int32_t first = t.TimerID();
  t.SetInterval(94);
  EXPECT_EQ(t.TimerID(), first);
  t.SetInterval(100);
  EXPECT_NE(t.TimerID(), first);
  t.SetResolution(10);
  EXPECT_EQ(timers->log, (std::vector<std::string>{"begin 94", "start 94 94", "kill 1", "end 94",
                                                   "begin 94", "start 100 94", "kill 2", "end 94",
                                                   "begin 10", "start 100 10"}));
}

TEST_F(WaveTimerTest, RefusedStartLeavesTheTimerStoppedAndReleased) {
  timers->refuse = true;
  TMultimediaTimer t;
  t.SetEnabled(true);
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(t.TimerID(), 0);
  EXPECT_EQ(timers->log, (std::vector<std::string>{"begin 100", "start 1000 100", "end 100"}));
}

TEST_F(WaveTimerTest, LoadingDefersTheStartAndDestructionStops) {
  {
    TMultimediaTimer t;
    t.BeginLoading();
    t.SetEnabled(true);
    EXPECT_TRUE(timers->log.empty());
    t.Loaded();
    EXPECT_NE(t.TimerID(), 0);
    timers->Fire();  // no OnTimer: nothing happens
  }
  EXPECT_EQ(timers->log.back(), "end 100");
  EXPECT_TRUE(timers->running.empty());
}

TEST(SystemTimerTest, FiresOnItsOwnThreadAndMayStopItself) {
  const auto caps = TMultimediaTimer::TimerCaps();
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(caps.wPeriodMax, 1000000u);
  TMultimediaTimer t;
  std::atomic<int> fired{0};
  std::atomic<bool> otherThread{true};
  const auto gui = std::this_thread::get_id();
  t.SetInterval(5);
  t.SetResolution(5);
  t.OnTimer = [&](QObject*) {
    if (std::this_thread::get_id() == gui) otherThread = false;
    if (++fired == 3) t.SetEnabled(false);  // a handler may disable its own timer
  };
  t.SetEnabled(true);
  EXPECT_TRUE(test_support::WaitUntil([&] { return !t.Enabled(); }));
  EXPECT_EQ(t.TimerID(), 0);
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(otherThread);
}

TEST(SystemTimerTest, StoppingWaitsForARunningHandler) {
  std::atomic<bool> inside{false};
  std::atomic<bool> finished{false};
  auto t = std::make_unique<TMultimediaTimer>();
  t->SetInterval(1);
  t->SetResolution(1);
  t->OnTimer = [&](QObject*) {
    if (finished) return;
    inside = true;
    std::this_thread::sleep_for(50ms);
    finished = true;
  };
  t->SetEnabled(true);
  ASSERT_TRUE(test_support::WaitUntil([&] { return inside.load(); }));
  t.reset();
  EXPECT_TRUE(finished);
}

TEST(SystemTimerTest, AnExceptionInTheHandlerDoesNotStopTheTimer) {
  TMultimediaTimer t;
  std::atomic<int> fired{0};
  t.SetInterval(2);
  t.SetResolution(2);
  t.OnTimer = [&](QObject*) {
    ++fired;
    throw std::runtime_error("handler failed");
  };
  t.SetEnabled(true);
  EXPECT_TRUE(test_support::WaitUntil([&] { return fired >= 3; }));
}

}  // namespace

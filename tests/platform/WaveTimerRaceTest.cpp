// The multimedia timer over the system's timer threads, enabled from one thread while its own
// handler disables it on the timer's thread: it must never stay enabled with no timer behind it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/WaveTimer.h"
#include "tests/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// A chord timer's life: the strum disables its own timer on its last stage while the step
// enables it again for the next chord.
TEST(WaveTimerRace, AnEnableMeetingTheSelfDisableLeavesARunningTimerOrAStoppedOne) {
  TMultimediaTimer timer;
  timer.SetInterval(1);
  timer.SetResolution(1);
  std::atomic<int> disabledByItself{0};
  timer.OnTimer = [&](QObject*) {
    timer.SetEnabled(false);
    disabledByItself.fetch_add(1);
  };

  constexpr int kCycles = 400;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  // Enable over and over, so that many enables fall into the handler's disabling.
  while (disabledByItself.load() < kCycles && Clock::now() < deadline) timer.SetEnabled(true);
  EXPECT_GE(disabledByItself.load(), kCycles) << "the timer stopped firing while enabled";

  // At rest the last enable either ran to its own disable, or its timer still fires.
  EXPECT_TRUE(test_support::WaitUntil([&] { return !timer.Enabled(); }))
      << "enabled " << timer.Enabled() << ", timer id " << timer.TimerID();
  EXPECT_EQ(timer.TimerID(), 0);

  // And it starts again as a fresh timer does.
  const int before = disabledByItself.load();
  timer.SetEnabled(true);
  EXPECT_TRUE(test_support::WaitUntil([&] { return disabledByItself.load() > before; }));
}

// Restarts with a new interval from one thread, enables and disables from another: every
// change leaves the two properties agreeing once both threads are done.
TEST(WaveTimerRace, IntervalChangesAndSwitchingFromTwoThreadsEndConsistent) {
  TMultimediaTimer timer;
  timer.SetResolution(1);
  std::atomic<int> fired{0};
  timer.OnTimer = [&](QObject*) { fired.fetch_add(1); };
  std::atomic<bool> stop{false};
  std::thread other([&] {
    for (int i = 0; i < 3000 && !stop; ++i) timer.SetEnabled(i % 2 == 0);
  });
  for (int i = 0; i < 3000; ++i) timer.SetInterval(static_cast<uint16_t>(1 + i % 3));
  stop = true;
  other.join();

  timer.SetEnabled(true);
  EXPECT_NE(timer.TimerID(), 0);
  const int before = fired.load();
  EXPECT_TRUE(test_support::WaitUntil([&] { return fired.load() > before; }));
  timer.SetEnabled(false);
  EXPECT_EQ(timer.TimerID(), 0);
  EXPECT_FALSE(timer.Enabled());
}

}  // namespace

// The playback thread over a timer service whose ticks the test fires: starting and stopping,
// a stop during a pass, a start right after a stop, destruction while playing, a timer that
// cannot start, a failing output, and synchronous reports answered on the GUI thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/timer/PeriodicTimer.h"
#include "tests/TestSupport.h"
#include "tests/viewer/player/PlayerHarness.h"

namespace {

using namespace player_test;
using smf::EndOfTrack;
using smf::Track;
using Lines = std::vector<std::string>;

// A generous limit in milliseconds for PollUntil. It is reached only on failure, since the wait
// returns as soon as its condition holds.
constexpr int kDeadlineMs = 60000;

// Stands in for the timer service so that a tick comes only when a test calls Fire. Each service
// call leaves one line in log_, which lets tests check the order and pairing of begin, start, kill
// and end. mutex_ guards log_, running_ and next_; firing_ is held for the whole of a Fire and is
// taken before mutex_ wherever both are needed. A callback must not call Kill, because its own
// Fire already holds firing_.
class ScriptedTimers : public platform::timer::TimerService {
 public:
  bool Capabilities(platform::timer::TimeCaps& c) override {
    c = {1, 1000000};
    return true;
  }
  void BeginPeriod(uint32_t ms) override { Add("begin " + std::to_string(ms)); }
  void EndPeriod(uint32_t ms) override { Add("end " + std::to_string(ms)); }
  uint32_t StartPeriodic(uint32_t period, uint32_t res, std::function<void()> cb) override {
    std::lock_guard lock(mutex_);
    // The attempt is logged before the refusal, so a refused timer shows a start line but no kill
    // line. The push is direct because Add would lock mutex_ a second time.
    log_.push_back("start " + std::to_string(period) + " " + std::to_string(res));
    // Ids begin at 1, which leaves 0 free to mean that no timer was started.
    if (refuse) return 0;
    running_[next_] = std::move(cb);
    return next_++;
  }
  // As the real service: when Kill returns, no callback of that timer runs any more.
  void Kill(uint32_t id) override {
    // Taking firing_ first makes Kill wait for a Fire in progress. A later Fire copies running_
    // afresh and no longer finds this timer.
    std::lock_guard firing(firing_);
    std::lock_guard lock(mutex_);
    log_.push_back("kill " + std::to_string(id));
    running_.erase(id);
  }
  // One tick of every running timer, as the timer's thread would give it.
  void Fire() {
    std::lock_guard firing(firing_);
    std::map<uint32_t, std::function<void()>> copy;
    {
      std::lock_guard lock(mutex_);
      // The callbacks run from a copy with mutex_ released, so the playback thread can still log
      // or register a timer while a tick is being given.
      copy = running_;
    }
    for (auto& [id, cb] : copy) cb();
  }
  size_t Running() {
    std::lock_guard lock(mutex_);
    return running_.size();
  }
  Lines Log() {
    std::lock_guard lock(mutex_);
    return log_;
  }
  // Atomic because a test sets it while the playback thread may be reading it in StartPeriodic.
  std::atomic<bool> refuse{false};

 private:
  void Add(std::string s) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(s));
  }
  std::mutex mutex_;
  std::mutex firing_;
  Lines log_;
  std::map<uint32_t, std::function<void()>> running_;
  uint32_t next_ = 1;
};

// Joins the scripted timers to a harness with a driver, an output and a window that records
// reports. A test moves h.now to choose the song time, then fires ticks so that the playback
// thread makes a pass at that time. TickUntil and WaitFor also deliver queued reports on the
// test's thread, which plays the GUI thread; PollUntil does not.
class MidiDriverThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::timer::InstallTimers(timers); }
  void TearDown() override { platform::timer::InstallTimers(nullptr); }

  // Fires ticks, delivering reports, until `done` holds.
  bool TickUntil(const std::function<bool()>& done) {
    return test_support::SpinUntil([&] {
      // The condition is checked before each tick, so none is fired once it holds. The number of
      // passes is not fixed; a test that needs exactly one calls Fire itself.
      if (done()) return true;
      timers->Fire();
      return false;
    });
  }
  // Starts the thread and waits until its timer runs.
  void Start(TPriority priority) {
    ASSERT_TRUE(h.driver->StartPlaybackThread(priority));
    ASSERT_TRUE(WaitFor([&] { return timers->Running() == 1; }));
  }
  // Waits without delivering the queued reports.
  static bool PollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (!done()) {
      // The steady clock keeps the deadline right even if the system time is changed during the
      // wait.
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool WaitFor(const std::function<bool()>& done) { return test_support::SpinUntil(done); }
  static bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Declared before the harness and therefore destroyed after it, so the test's hold on the
  // service outlasts the driver.
  std::shared_ptr<ScriptedTimers> timers = std::make_shared<ScriptedTimers>();
  Harness h;
  // The deltas put the note on at 10, the note off at 100 and the end at 100100, far beyond any
  // time these tests play to.
  QByteArray song = MsFile(
      {Track({{10, Msg({0x90, 60, 100})}, {90, Msg({0x80, 60, 0})}, {100000, EndOfTrack()}})});
};

TEST_F(MidiDriverThreadTest, TheThreadRunsAPassPerTickAndStopsOnRequest) {
  ASSERT_TRUE(h.Load(song));
  h.driver->SetTimerPeriod(5);
  ASSERT_TRUE(h.driver->StartPlaybackThread(TIME_CRITICAL));
  EXPECT_TRUE(h.driver->ThreadRunning());
  // Time 20 lies between the note on at 10 and the note off at 100, so just one message is due.
  h.now = h.start + 20;
  ASSERT_TRUE(TickUntil([&] { return !h.window.Lines("pos").empty(); }));
  EXPECT_EQ(h.Sent(), Lines{"90 3C 64"});

  h.driver->StopPlaybackThread();
  EXPECT_FALSE(h.driver->ThreadRunning());
  EXPECT_EQ(timers->Running(), 0u);
  // The stop has done all its work when it returns: the timer is killed before its period is
  // ended, and the period of 5 serves as the resolution too.
  EXPECT_EQ(timers->Log(), (Lines{"begin 5", "start 5 5", "kill 1", "end 5"}));
}

// On the monotonic clock the thread wakes when an event falls due, between the timer's ticks:
// here no tick ever comes, and the song's notes still leave.
TEST_F(MidiDriverThreadTest, OnTheSystemClockEventsLeaveWhenDueWithoutWaitingForATick) {
  ASSERT_TRUE(h.Load(song));
  h.driver->SetClock({});
  h.driver->SetTimerPeriod(65535);  // its first tick comes after the wait's deadline
  h.driver->SetCurrentTime(0);
  Start(TIME_CRITICAL);
  // Nothing in this test calls Fire, so both sends must come from the thread's own waking.
  EXPECT_TRUE(PollUntil([&] { return h.Sent().size() == 2; }));
  EXPECT_EQ(h.Sent(), (Lines{"90 3C 64", "80 3C 00"}));
  h.driver->StopPlaybackThread();
  EXPECT_EQ(timers->Log(), (Lines{"begin 65535", "start 65535 65535", "kill 1", "end 65535"}));
}

TEST_F(MidiDriverThreadTest, TheReportsOfAPassArriveInOrderOnTheGuiThread) {
  ASSERT_TRUE(h.Load(song));
  ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
  h.now = h.start + 20;
  ASSERT_TRUE(TickUntil([&] { return !h.window.Lines("pos").empty(); }));
  // The time moves in two steps. Going straight to 200 would make both notes due in the first
  // pass, and the position report between them could not be checked.
  h.now = h.start + 200;
  ASSERT_TRUE(TickUntil([&] { return Has(h.window.Lines(), "event 1 80 3C 00"); }));
  h.driver->StopPlaybackThread();
  const Lines lines = h.window.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "event 1 90 3C 64");
  EXPECT_EQ(lines[1], "pos 20 20");
  EXPECT_EQ(h.Sent(), (Lines{"90 3C 64", "80 3C 00"}));
}

TEST_F(MidiDriverThreadTest, ATimerThatCannotStartEndsTheThreadWithItsReport) {
  ASSERT_TRUE(h.Load(song));
  timers->refuse = true;
  // The start succeeds even though the timer will be refused. The failure comes later, as a report
  // that the wait below delivers.
  ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
  ASSERT_TRUE(WaitFor([&] { return !h.window.Lines("timer").empty(); }));
  EXPECT_TRUE(WaitFor([&] { return !h.driver->ThreadRunning(); }));
  // There is no kill because no timer was started, yet the period that was begun is still ended.
  EXPECT_EQ(timers->Log(), (Lines{"begin 5", "start 5 5", "end 5"}));
  // The next start makes a new thread.
  timers->refuse = false;
  ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
  EXPECT_TRUE(h.driver->ThreadRunning());
  EXPECT_TRUE(WaitFor([&] { return timers->Running() == 1; }));
}

TEST_F(MidiDriverThreadTest, AStopDuringAPassEndsTheThreadAlthoughItsReportIsNotAnswered) {
  ASSERT_TRUE(h.Load(song));
  h.driver->SetStepMode(true);
  // Waiting for the timer matters here: a single Fire with no timer registered would do nothing,
  // and no pass would follow.
  Start(NORMAL);
  h.now = h.start + 20;
  // The pass waits for its first report's answer; this thread does not deliver it.
  timers->Fire();
  // WaitFor would deliver the report and so answer it. PollUntil leaves the pass blocked, which is
  // the state the stop has to end.
  ASSERT_TRUE(PollUntil([&] { return h.Sent() == Lines{"90 3C 64"}; }));
  h.driver->StopPlaybackThread();
  EXPECT_FALSE(h.driver->ThreadRunning());
  // The abandoned report is not shown afterwards.
  h.Deliver();
  EXPECT_EQ(h.window.Lines(), Lines{});
}

TEST_F(MidiDriverThreadTest, InStepModeThePassGoesOnWhenTheGuiThreadAnswers) {
  ASSERT_TRUE(h.Load(song));
  h.driver->SetStepMode(true);
  ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
  h.now = h.start + 20;
  // Here the wait delivers reports between ticks. Each delivery answers the waiting pass, which
  // can then go on to its position report.
  ASSERT_TRUE(TickUntil([&] { return !h.window.Lines("pos").empty(); }));
  h.driver->StopPlaybackThread();
  EXPECT_EQ(h.window.Lines()[0], "event 1 90 3C 64");
  EXPECT_EQ(h.window.Lines()[1], "pos 20 20");
}

TEST_F(MidiDriverThreadTest, TheFirePositionIsAnsweredOnTheGuiThread) {
  ASSERT_TRUE(h.Load(song));
  // Position 15 lies between the start and time 20, so the first pass after the clock moves
  // crosses it.
  h.driver->SetFireOnPosition(15);
  h.window.fireAnswer = 1;
  Start(NORMAL);
  h.now = h.start + 20;
  timers->Fire();  // one pass only
  ASSERT_TRUE(WaitFor([&] { return h.window.fireCalls > 0; }));
  h.driver->StopPlaybackThread();
  EXPECT_EQ(h.window.fireCalls, 1);
  EXPECT_EQ(h.Sent(), Lines{}) << "the answer 1 ended the pass before dispatch";
}

TEST_F(MidiDriverThreadTest, AStartRightAfterAStopMakesAFreshThread) {
  ASSERT_TRUE(h.Load(song));
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
    // The test does not wait for the timer, so this tick may come before or after its registration
    // and the stop meets the thread at varying stages of starting up.
    timers->Fire();
    h.driver->StopPlaybackThread();
    ASSERT_FALSE(h.driver->ThreadRunning());
  }
  ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
  // Lines shown during the rounds are dropped, so they cannot satisfy the wait below.
  h.window.Clear();
  h.now = h.start + 50;
  EXPECT_TRUE(TickUntil([&] { return !h.window.Lines("pos").empty(); }));
  h.driver->StopPlaybackThread();
  EXPECT_EQ(timers->Running(), 0u);
}

TEST_F(MidiDriverThreadTest, AStartWhilePlayingResumesTheSameThread) {
  ASSERT_TRUE(h.Load(song));
  ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
  h.driver->SetSuspend(true);
  ASSERT_TRUE(h.driver->StartPlaybackThread(ABOVE_NORMAL));
  // The second start lifts the suspension. The single start line counted below shows that it made
  // no second timer.
  EXPECT_FALSE(h.driver->Suspend());
  h.driver->StopPlaybackThread();
  int starts = 0;
  for (const std::string& l : timers->Log()) starts += l.rfind("start", 0) == 0;
  EXPECT_EQ(starts, 1);
}

TEST_F(MidiDriverThreadTest, OnlyTheTwoHighestPrioritiesAskForRealTime) {
  ASSERT_TRUE(h.Load(song));
  ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
  // Once the timer runs, the thread is past its setup, so the flag is not read too early.
  EXPECT_TRUE(WaitFor([&] { return timers->Running() == 1; }));
  EXPECT_FALSE(h.driver->ThreadIsRealTime());
  ASSERT_TRUE(h.driver->StartPlaybackThread(BELOW_NORMAL));
  h.driver->StopPlaybackThread();
  EXPECT_FALSE(h.driver->ThreadIsRealTime());
}

TEST_F(MidiDriverThreadTest, DestroyingThePlayingEngineEndsItsThread) {
  ASSERT_TRUE(h.Load(song));
  ASSERT_TRUE(h.driver->StartPlaybackThread(TIME_CRITICAL));
  std::atomic<bool> firing{true};
  std::thread ticker([&] {
    while (firing) timers->Fire();
  });
  h.now = h.start + 20;
  // The ticker is still firing here, so the driver has to end its thread and kill its timer while
  // ticks keep arriving.
  h.driver.reset();
  firing = false;
  ticker.join();
  EXPECT_EQ(timers->Running(), 0u);
  h.Deliver();  // reports queued before the end reach a window that still exists
}

TEST_F(MidiDriverThreadTest, AFailingOutputSuspendsDispatchAndReportsTheLayersText) {
  ASSERT_TRUE(h.Load(song));
  h.midi->FailSends(0, platform::midi::kErrNoDevice);
  ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
  h.now = h.start + 20;
  ASSERT_TRUE(TickUntil([&] { return !h.window.Lines("error").empty(); }));
  EXPECT_EQ(h.window.Lines("error"),
            Lines{"error " + platform::midi::ErrorText(platform::midi::kErrNoDevice)});
  // The driver suspends itself on the failed send, so later ticks do not try the device again.
  EXPECT_TRUE(h.driver->Suspend());
  EXPECT_TRUE(h.driver->ThreadRunning()) << "the thread lives on until the player stops it";
  h.driver->StopPlaybackThread();
  EXPECT_FALSE(h.driver->ThreadRunning());
}

TEST_F(MidiDriverThreadTest, SuspendWaitsForAPassUnderWayAndStopsTheSends) {
  ASSERT_TRUE(h.Load(song));
  ASSERT_TRUE(h.driver->StartPlaybackThread(NORMAL));
  std::atomic<bool> firing{true};
  std::thread ticker([&] {
    while (firing) timers->Fire();
  });
  h.now = h.start + 20;
  ASSERT_TRUE(WaitFor([&] { return !h.Sent().empty(); }));
  // As the player stops: suspend, switch notes off, stop. Nothing may follow the notes off.
  h.driver->SetSuspend(true);
  h.out->AllNotesOff();
  // At 500 the note off due at 100 is overdue. A pass that still dispatched would send it after
  // the notes off and change both the count and the last line.
  h.now = h.start + 500;
  for (int i = 0; i < 50; ++i) timers->Fire();
  h.driver->StopPlaybackThread();
  firing = false;
  ticker.join();
  const Lines sent = h.Sent();
  // One note on, then a notes off message for each of the 16 channels, from B0 to BF.
  ASSERT_EQ(sent.size(), 17u);
  EXPECT_EQ(sent.back(), "BF 7B 00");
}

}  // namespace

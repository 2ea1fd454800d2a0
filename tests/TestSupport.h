#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace test_support {

// Thrown where the program would have ended its own process.
struct ProcessEnded : std::runtime_error {
  explicit ProcessEnded(int c) : std::runtime_error("process ended"), code(c) {}
  int code;
};

// How long a test waits for something that is bound to come. A loaded machine with two cores
// may take many seconds where an idle one takes milliseconds: only a condition that never comes
// fails the wait.
inline constexpr int kDeadlineMs = 60000;

// Handles the GUI thread's pending events, then rests for a millisecond. processEvents() does
// not wait when nothing is pending: a loop of it alone keeps a core busy, which on a machine of
// two cores takes half its time from the threads and the test programs beside it.
inline void HandleEventsThenRest() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Runs the event loop until `done` holds or the deadline has passed; returns `done()`.
inline bool SpinUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < kDeadlineMs) HandleEventsThenRest();
  return done();
}

// Waits without an event loop (work on other threads) until `done` holds or the deadline has
// passed; returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < kDeadlineMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

// Runs the event loop for `ms` milliseconds. Only for showing that something does NOT happen
// meanwhile; never to let work finish (wait for its result with SpinUntil).
inline void SpinFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) HandleEventsThenRest();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A CI run (CI=true) starts its test servers before the tests: there a test that cannot reach
// one fails instead of skipping, so that no test vanishes from the run unseen.
inline bool InCi() {
  return qgetenv("CI") == "true";
}

}  // namespace test_support

// In a test or its SetUp: skips the test when `available` is false, or fails it under CI=true.
#define ZT_NEED_SERVER(available, what)                                     \
  do {                                                                      \
    if (!(available)) {                                                     \
      if (::test_support::InCi())                                           \
        GTEST_FAIL() << what << " (CI=true: the test servers must answer)"; \
      GTEST_SKIP() << what;                                                 \
    }                                                                       \
  } while (false)

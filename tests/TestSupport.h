#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <stdexcept>

namespace test_support {

// Thrown where the program would have ended its own process.
struct ProcessEnded : std::runtime_error {
  explicit ProcessEnded(int c) : std::runtime_error("process ended"), code(c) {}
  int code;
};

// Runs the event loop until `done` holds or `ms` have passed; returns `done()`.
inline bool SpinUntil(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

}  // namespace test_support

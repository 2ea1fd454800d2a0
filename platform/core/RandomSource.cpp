/*
 * Draws whole numbers from 0 to n - 1 out of one generator shared by the process behind a mutex,
 * or from a script function while one is set. Seeding restarts the generator and leaves the script
 * in place; unseeded, each run gives the same sequence.
 */
#include "platform/core/RandomSource.h"

#include <chrono>
#include <mutex>
#include <random>

namespace platform {

namespace {

struct Source {
  std::mutex lock;
  std::mt19937_64 engine{0};
  std::function<int(int)> script;
};

Source& TheSource() {
  static Source source;
  return source;
}

}  // namespace

int Draw(int n) {
  if (n <= 0) return 0;
  Source& s = TheSource();
  std::unique_lock guard(s.lock);
  if (s.script) {
    // The copy is called with the lock released, so a script may itself call Draw. With n = 6, its
    // 9 becomes 5 and its -1 becomes 0.
    const std::function<int(int)> script = s.script;
    guard.unlock();
    const int v = script(n);
    return v < 0 ? 0 : (v >= n ? n - 1 : v);
  }
  // Values from the top partial run of n are drawn again, so that no result is more likely
  // than another.
  const auto range = static_cast<uint64_t>(n);
  // For n = 10 the remainder is 5, so the limit is a multiple of 10 and the six values from it
  // upwards are redrawn.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t v = s.engine();
  while (v >= limit) v = s.engine();
  return static_cast<int>(v % range);
}

void SeedRandom(uint64_t seed) {
  Source& s = TheSource();
  std::lock_guard guard(s.lock);
  s.engine.seed(seed);
}

void SeedRandomFromClock() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  SeedRandom(static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(wall) << 1));
}

void ScriptRandom(std::function<int(int)> script) {
  Source& s = TheSource();
  std::lock_guard guard(s.lock);
  // An empty function sends Draw back to the generator.
  s.script = std::move(script);
}

}  // namespace platform

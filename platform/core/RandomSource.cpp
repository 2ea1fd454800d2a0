#include "platform/core/RandomSource.h"

#include <random>

namespace platform {

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(0);
  return engine;
}
std::function<int(int)>& Script() {
  static std::function<int(int)> script;
  return script;
}
}  // namespace

int Draw(int n) {
  if (n <= 0) return 0;
  if (Script()) {
    const int v = Script()(n);
    return v < 0 ? 0 : (v >= n ? n - 1 : v);
  }
  return static_cast<int>(Engine()() % static_cast<uint64_t>(n));
}

void SeedRandom(uint64_t seed) {
  Engine().seed(seed);
}

void ScriptRandom(std::function<int(int)> script) {
  Script() = std::move(script);
}

}  // namespace platform

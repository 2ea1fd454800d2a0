#pragma once
// The one source of random numbers. Tests seed it or script its draws.
//
// A draw maps the seeded engine's output to 0..n-1 by a fixed rule (no library distribution),
// so that one seed gives the same draws on every build. Safe to call from any thread.
#include <cstdint>
#include <functional>

namespace platform {

// 0..n-1, every value equally likely, and 0 when n <= 0.
int Draw(int n);

// Seeds the engine (a fixed mapping from seed to draws).
void SeedRandom(uint64_t seed);

// Seeds the engine from the high-resolution clock: a new series for every run.
void SeedRandomFromClock();

// Replaces the draws by a function of n (for tests); its values are clamped to 0..n-1. An
// empty function restores the engine.
void ScriptRandom(std::function<int(int)> script);

}  // namespace platform

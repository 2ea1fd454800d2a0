#pragma once
// The one source of random numbers. Tests seed it or script its draws.
#include <cstdint>
#include <functional>

namespace platform {

// 0..n-1, and 0 when n <= 0.
int Draw(int n);

// Seeds the engine (a fixed mapping from seed to draws).
void SeedRandom(uint64_t seed);

// Replaces the draws by a function of n (for tests); an empty function restores the engine.
void ScriptRandom(std::function<int(int)> script);

}  // namespace platform

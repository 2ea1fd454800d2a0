#pragma once
// Delays rescaled between time bases: nearest tick, an exact half to the even neighbour.
#include <cmath>
#include <cstdint>
#include <limits>

namespace midiseq {

// ticks × factor, rounded; a negative or undefined result gives 0, one past the range the
// largest delay.
inline uint64_t ScaledTicks(uint64_t ticks, long double factor) {
  const long double v = std::nearbyintl(static_cast<long double>(ticks) * factor);
  if (!(v > 0)) return 0;
  if (v >= 18446744073709551615.0L) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(v);
}

}  // namespace midiseq

#pragma once
// Delays rescaled between time bases: nearest tick, an exact half to the even neighbour.
#include <cmath>
#include <cstdint>
#include <limits>

namespace midiseq {

// A time in ticks rounded; a negative or undefined one gives 0, one past the range the largest.
inline uint64_t RoundedTicks(long double ticks) {
  const long double v = std::nearbyintl(ticks);
  if (!(v > 0)) return 0;
  if (v >= 18446744073709551615.0L) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(v);
}

// ticks × factor, rounded.
inline uint64_t ScaledTicks(uint64_t ticks, long double factor) {
  return RoundedTicks(static_cast<long double>(ticks) * factor);
}

// The delays of one track moved to another time base through their running time: each new
// delay is the step between the rounded times before and after it, so rounding each delay on
// its own never adds up and every event stays within half a tick of its exact time. The factor
// may change from one delay to the next (a tempo change); it is never negative.
class RescaledDelays {
 public:
  uint64_t Next(uint64_t ticks, long double factor) {
    if (ticks == 0) return 0;
    exact_ += static_cast<long double>(ticks) * factor;
    const uint64_t at = RoundedTicks(exact_);
    const uint64_t delay = at > rounded_ ? at - rounded_ : 0;
    if (at > rounded_) rounded_ = at;
    return delay;
  }

 private:
  long double exact_ = 0;
  uint64_t rounded_ = 0;
};

}  // namespace midiseq

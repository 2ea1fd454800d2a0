#include "midiexport/export/StepTicks.h"

#include <cmath>

namespace midiexport {

namespace {

// A tick interval of 0 (no tempo set yet) gives no time at all rather than a division by 0.
long double MillisecondsTimesThousand(uint16_t interval) {
  return (static_cast<long double>(interval) / 6.0L) * 1000.0L;
}

int64_t Rounded(long double v) {
  return std::isfinite(v) ? static_cast<int64_t>(std::nearbyint(v)) : 0;
}

}  // namespace

int64_t StepSpan(int64_t deltaTick, uint16_t interval, int64_t n) {
  if (interval == 0) return 0;
  const long double step =
      (2.0L * static_cast<long double>(deltaTick)) / MillisecondsTimesThousand(interval);
  return Rounded(static_cast<long double>(n) * step);
}

int64_t PositionSpan(int64_t deltaTick, uint16_t interval, int64_t n) {
  if (interval == 0) return 0;
  const long double position =
      static_cast<long double>(deltaTick) / MillisecondsTimesThousand(interval);
  return Rounded(position * static_cast<long double>(n));
}

int64_t TempoOf(double bpm) {
  if (!(bpm > 0)) return 500000;
  return Rounded(60000000.0L / static_cast<long double>(bpm));
}

}  // namespace midiexport

#include "midiexport/export/StepTicks.h"

#include <cmath>

namespace midiexport {

int64_t TempoOf(uint16_t interval, double bpm) {
  constexpr int64_t kPositionsPerQuarter = kTicksPerQuarter / kTicksPerPosition;
  if (interval != 0) return kPositionsPerQuarter * 1000 * int64_t{interval};
  if (!(bpm > 0)) return 500000;
  return static_cast<int64_t>(std::nearbyint(60000000.0L / static_cast<long double>(bpm)));
}

}  // namespace midiexport

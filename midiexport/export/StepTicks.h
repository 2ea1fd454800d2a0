#pragma once
// Grid time to file ticks. At the sequence's 96 ticks per quarter note a percussion position
// (one tick of the sequencer, half a step) is 24 ticks and a melodic step 48, at every tempo,
// so that every event of every track stands on its step, counted from the song's start. The
// conductor track's tempo gives those 24 ticks the sequencer's own interval in whole
// milliseconds, so the file plays exactly as fast as the grid does.
#include <cstdint>

namespace midiexport {

// The division New gives the sequence, and the four positions of a quarter note.
inline constexpr int64_t kTicksPerQuarter = 96;
inline constexpr int64_t kTicksPerPosition = kTicksPerQuarter / 4;

// n melodic steps.
constexpr int64_t StepSpan(int64_t n) {
  return 2 * kTicksPerPosition * n;
}
// n percussion positions.
constexpr int64_t PositionSpan(int64_t n) {
  return kTicksPerPosition * n;
}
// The tempo of the conductor track in microseconds per quarter note: four positions of
// `interval` milliseconds, the step clock's interval at the song's tempo.
constexpr int64_t TempoOf(uint16_t interval) {
  return kTicksPerQuarter / kTicksPerPosition * 1000 * int64_t{interval};
}

}  // namespace midiexport

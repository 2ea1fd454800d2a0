#pragma once
// Grid time to file ticks. The tempo in microseconds per quarter note and the sequencer's tick
// interval in milliseconds give the ticks of one grid step (about 48 at 96 ticks per quarter
// note). Every span is worked out in long double from its count and rounded once, halves to
// even, so spans are never summed from rounded pieces.
#include <cstdint>

namespace midiexport {

// n melodic steps: n × ((2 × deltaTick) ÷ ((interval ÷ 6) × 1000)).
int64_t StepSpan(int64_t deltaTick, uint16_t interval, int64_t n);
// n percussion positions, half a step each: (deltaTick ÷ ((interval ÷ 6) × 1000)) × n.
int64_t PositionSpan(int64_t deltaTick, uint16_t interval, int64_t n);
// The tempo of the conductor track: 60000000 ÷ bpm, rounded.
int64_t TempoOf(double bpm);

}  // namespace midiexport

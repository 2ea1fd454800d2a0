#pragma once
// The tempo and the intervals of the timers that play it.
#include <cstdint>

namespace song {

// The step (a sixteenth note) in whole milliseconds, 60000 / bpm / 4, computed in single
// precision at each step as the tempo table expects (48 BPM gives 312, not 313).
uint16_t StepInterval(double bpm);

// The chord timers strum a chord in a sixth of the step, rounded.
uint16_t ChordInterval(uint16_t step);

}  // namespace song

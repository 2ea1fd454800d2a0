#pragma once
// The grooves of the beat library as drum cells: every preset file is a project whose drum
// tracks 5 to 12 hold one groove of its style, with the General MIDI sounds it is played on.
#include "project/format/ProjectValue.h"

namespace make_data {

// The preset of item `item` (1..n) of beat list `list` (1..7), as a whole project value: a new
// song's settings, the groove on tracks 5 to 12, slots 1 to 8 playing boxes 1 to 8. Throws
// std::out_of_range for an item that has no groove.
project::ProjectValue DrumBeatPreset(int list, int item);

}  // namespace make_data

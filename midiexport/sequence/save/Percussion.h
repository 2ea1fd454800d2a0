#pragma once
// Moves a note of a percussion voice of the AdLib formats to the General MIDI drum channel.
#include "midiexport/sequence/model/Command.h"

namespace midiseq {

// The AdLib percussion voices on channels 6 to 10 (bass drum, snare, tom-tom, cymbal, hi-hat)
// and the CMF rhythm voices on channels 11 to 15 go to channel 9 (counted from 0) with a drum
// key chosen from their key. Only channel events move, and only note events (8n, 9n, An) have
// a key to replace; other events stay as they are.
void MapPercussion(Command& Cmd);
void MapPercussionCMF(Command& Cmd);

}  // namespace midiseq

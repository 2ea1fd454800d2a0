#pragma once
// The tool's reports on a sequence as text: its length in ticks and in time, and how often each
// delay, event kind and note occurs. Pure functions of the sequence and its variables.
#include <QString>
#include <cstdint>

#include "midiexport/sequence/model/Command.h"
#include "midiexport/sequence/model/SongVars.h"

namespace midiseq {

// The length in ticks by "MIDIType": 0 track 0, 1 the longest track, 2 all tracks one after
// another; any other or no type gives 0. Sums wrap at 64 bits.
uint64_t TotalTicks(const ChunkList& chunks, const SongVarStore& vars);

// "HH:MM:SS.FFF" of a time in milliseconds; the hours take as many digits as they need.
QString FormatSongTime(uint64_t ms);

// The two lines of the song length, joined by one line break: the ticks, and the time at a
// fixed 500 ms per quarter note (zero under SMPTE timing, `smpte` negative). `division` is
// above 0.
QString SongLengthReport(uint64_t ticks, int8_t smpte, uint16_t division);

// The statistics of all tracks: the delays other than 0, the event kinds (status high nibble)
// and the keys of note-ons with a velocity, each section in ascending order of its key. Lines
// are joined by single line breaks.
QString SongStatistics(const ChunkList& chunks);

}  // namespace midiseq

#pragma once
// Writing the notation model's chunk events back as a Standard MIDI File.
//
// Every event is written from its fields with its own status byte (never running status), its
// delta in the fewest bytes, and the data of system-exclusive and meta events exactly as held.
// A file that was read without running status, padding, a RIFF wrapper or karaoke texts comes
// back byte for byte.
#include <QByteArray>
#include <optional>
#include <vector>

#include "viewer/notation/MidiEvent.h"

namespace clefwarden {

// The whole file: the 14-byte header (format, one chunk per event list, division) and the
// chunks, each ending with its end-of-track event (added when the events lack it). Nothing when
// a value does not fit its field (a delta or length of 2^28 or more, a data byte above 127, more
// than 65,535 chunks, an event of no known kind), so that no damaged file is written.
std::optional<QByteArray> EncodeMidiFile(uint16_t format, uint16_t division,
                                         const std::vector<std::vector<TMidiEvent>>& chunks);

}  // namespace clefwarden

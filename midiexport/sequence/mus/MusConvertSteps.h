#pragma once
// Steps that the converters of the AdLib family (MUS, IMS, MDI) share. Internal to them.
#include <array>
#include <cstdint>

#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq::adlib {

// A table indexed by channel; kUnset marks a channel that has no value yet.
constexpr uint8_t kUnset = 0xFF;
using ChannelTable = std::array<uint8_t, 16>;

inline ChannelTable UnsetTable() {
  ChannelTable t;
  t.fill(kUnset);
  return t;
}

// Inserts an event through NewEvent and gives it back, or nullptr when nothing was inserted.
Command* Insert(MidiFileModel& m, int trk, size_t at, uint8_t status, uint8_t parm = 0);

// The converters insert events; without "InitTempo" none could be, so they change nothing.
// Logs the fault and gives false when it is missing.
bool HasInitTempo(MidiFileModel& m);

// Puts a volume controller (Bn 7) with the velocity of the note at `i` before it, takes over
// the note's delay and moves `i` on to the note; V[n] becomes the velocity.
void VolumeBeforeNote(MidiFileModel& m, int trk, size_t& i, ChannelTable& V);

// Puts an event of `status` on the note's channel before the note at `i` and moves the note's
// delay to it; `i` moves on to the note. Gives the inserted event, or nullptr.
Command* InsertBeforeNote(MidiFileModel& m, int trk, size_t& i, uint8_t status);

// Inserts the five controllers that set the pitch-bend range `range` on each of the channels
// 0 to channels - 1, from index `at` on, all with delay 0. Gives the number inserted.
size_t InsertPitchBendRange(MidiFileModel& m, int trk, size_t at, int channels, uint8_t range);

}  // namespace midiseq::adlib

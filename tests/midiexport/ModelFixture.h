#pragma once
// Small builders for tests of the MIDI file tool's model.
#include <initializer_list>
#include <vector>

#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq_test {

using midiseq::Command;

inline Command Event(uint8_t status, uint8_t parm1 = 0, uint64_t ticks = 0) {
  Command c;
  c.Status = status;
  c.BParm1 = parm1;
  c.Ticks = ticks;
  return c;
}

inline Command EndOfTrack() {
  return Event(0xFF, 0x2F);
}

// Note-ons on channel 0 with the given delays, then an end of track.
inline std::vector<Command> NotesThenEnd(const std::vector<uint64_t>& deltas) {
  std::vector<Command> data;
  for (uint64_t d : deltas) data.push_back(Event(0x90, 60, d));
  data.push_back(EndOfTrack());
  return data;
}

inline std::vector<uint64_t> Deltas(const std::vector<Command>& data) {
  std::vector<uint64_t> out;
  for (const Command& c : data) out.push_back(c.Ticks);
  return out;
}

// A model after New, with extra tracks titled as given (each holding only its end of track),
// the track list rebuilt and track `selected` shown.
inline void OpenSong(midiseq::MidiFileModel& m, std::initializer_list<const char*> extraTitles = {},
                     int selected = 0) {
  m.FormCreate();
  m.MNewClick();
  for (const char* title : extraTitles) {
    m.TrackName = title;
    m.BAddTrackClick();
  }
  m.TrackName.clear();
  m.SetTrkChIndex(selected);
  m.FillEvents(selected);
}

}  // namespace midiseq_test

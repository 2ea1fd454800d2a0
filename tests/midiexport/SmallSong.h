#pragma once
// The small song of the golden files in tests/data/midiexport (see make_golden.py there),
// built through the tool's editor as a user's insertions build it: each event goes in before
// the end of track of the selected track, then gets its values.
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq_test {

// Inserts an event of `status` before the selected track's end of track and gives it back.
inline midiseq::Command& AppendEvent(midiseq::MidiFileModel& m, uint8_t status, uint8_t parm = 0) {
  m.Events.SetRow(m.Events.RowCount() - 1);
  m.AddEvent(status, parm);
  std::vector<midiseq::Command>& data = m.Chunks[size_t(m.TrkCh.ItemIndex)].Data;
  return data[data.size() - 2];
}

inline void SetNote(midiseq::Command& e, uint8_t key, uint8_t velocity, uint64_t ticks = 0) {
  e.BParm1 = key;
  e.BParm2 = velocity;
  e.Ticks = ticks;
}

inline void SetSysEx(midiseq::Command& e, std::vector<uint8_t> data) {
  e.Len = data.size();
  e.DataArray = std::move(data);
}

// Expects a model just after New (track 0 selected); adds track 1 "Piano" through `addTrack`,
// which runs the add-track command, and leaves track 1 selected.
template <class AddTrack>
void BuildSmallSong(midiseq::MidiFileModel& m, AddTrack addTrack) {
  AppendEvent(m, 0xFF, 0x21);
  AppendEvent(m, 0xFF, 0x01);
  AppendEvent(m, 0xFF, 0x03).DataString = "Small song";
  AppendEvent(m, 0xFF, 0x51).Value = 600000;
  AppendEvent(m, 0xFF, 0x58);

  m.TrackName = QStringLiteral("Piano");
  addTrack();
  m.TrackName.clear();
  m.SetTrkChIndex(1);
  AppendEvent(m, 0xC0).BParm1 = 5;
  AppendEvent(m, 0xB0, 7);
  AppendEvent(m, 0xB0, 10);
  SetNote(AppendEvent(m, 0x90), 60, 100);
  SetNote(AppendEvent(m, 0x90), 64, 100);
  SetNote(AppendEvent(m, 0x80), 60, 0, 200);
  SetNote(AppendEvent(m, 0x80), 64, 0);
  AppendEvent(m, 0xE0).Ticks = 16384;
  SetSysEx(AppendEvent(m, 0xF0), {0x7E, 0x7F, 0x09, 0x01, 0xF7});
  SetSysEx(AppendEvent(m, 0xF0), {0x41, 0x10});
  AppendEvent(m, 0xB0, 121);
}

}  // namespace midiseq_test

#pragma once
// The songs of the SOP and HERAD golden files in tests/data/midiexport (see
// make_golden_sop_herad.py there), built through the tool's editor on a model just after New:
// each event goes in before the selected track's end of track, then gets its values.
#include "midiexport/sequence/model/MidiFileModel.h"
#include "tests/midiexport/SmallSong.h"

namespace midiseq_test {

// A SOP note: key, velocity, duration in Len, delay.
inline void SetSopNote(midiseq::Command& e, uint8_t key, uint8_t velocity, uint64_t duration,
                       uint64_t ticks = 0) {
  SetNote(e, key, velocity, ticks);
  e.Len = duration;
}

inline midiseq::Command& AppendController(midiseq::MidiFileModel& m, uint8_t controller,
                                          uint8_t value, uint64_t ticks = 0) {
  midiseq::Command& e = AppendEvent(m, 0xB0, controller);
  e.BParm2 = value;
  e.Ticks = ticks;
  return e;
}

// Adds a track through `addTrack` (the add-track command) and selects it.
template <class AddTrack>
void AddSelectedTrack(midiseq::MidiFileModel& m, AddTrack addTrack, const char* title) {
  m.TrackName = QString::fromLatin1(title);
  addTrack();
  m.TrackName.clear();
  m.SetTrkChIndex(int(m.Chunks.size()) - 1);
}

// Two channel tracks and the control track last, with the header's variables and three
// instruments (types 0, 6 and 12), one of each data size.
template <class AddTrack>
void BuildSopSong(midiseq::MidiFileModel& m, AddTrack addTrack) {
  AppendEvent(m, 0xC0).BParm1 = 1;
  AppendController(m, 7, 100);
  AppendController(m, 10, 0);
  SetSopNote(AppendEvent(m, 0x90), 60, 100, 300);
  SetSopNote(AppendEvent(m, 0x90), 64, 100, 12, 70000);

  AddSelectedTrack(m, addTrack, "Bass");
  AppendController(m, 9, 100);
  AppendController(m, 10, 64);
  AppendController(m, 10, 127);
  AppendController(m, 10, 100);
  SetSopNote(AppendEvent(m, 0x90), 36, 90, 24, 6);
  AppendController(m, 1, 5, 3);
  AppendController(m, 9, 0, 3);
  SetNote(AppendEvent(m, 0x80), 36, 0, 18);

  AddSelectedTrack(m, addTrack, "Control");
  AppendController(m, 17, 120);
  AppendController(m, 16, 90, 48);
  AppendController(m, 17, 60, 48);

  midiseq::SongVarStore& v = m.SongVars;
  v.SetVar("SOP_FileName", QStringLiteral("SONG.SOP"));
  v.SetVar("SOP_SongName", QStringLiteral("Three track song"));
  v.SetVar("SOP_Comment", QStringLiteral("A comment that is long"));
  v.SetVar("SOP_TicksPerBeat", int32_t(24));
  v.SetVar("SOP_BasicTempo", int32_t(100));
  v.SetVar("SOP_Channels", QStringLiteral("0 1 1"));
  v.SetVar("SOP_Inst#0", int32_t(0));
  v.SetVar("SOP_SName#0", QStringLiteral("Piano1"));
  v.SetVar("SOP_LName#0", QStringLiteral("Acoustic piano one"));
  v.SetVar("SOP_Data#0",
           QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23"));
  v.SetVar("SOP_Inst#1", int32_t(6));
  v.SetVar("SOP_SName#1", QStringLiteral("Snare"));
  v.SetVar("SOP_LName#1", QStringLiteral("Snare drum"));
  v.SetVar("SOP_Data#1", QStringLiteral("10 20 30"));
  v.SetVar("SOP_Inst#2", int32_t(12));
  v.SetVar("SOP_SName#2", QStringLiteral("LongName9"));
  v.SetVar("SOP_Data#2", QStringLiteral("7 7 7"));
  v.SetVar("SOP_Inst#4", int32_t(1));  // after a gap: not an instrument of the song
}

// Three tracks on channels 0 to 2 with every kind of event the HERAD encoder tells apart; the
// variants of the golden files differ in their song variables only.
template <class AddTrack>
void BuildHeradSong(midiseq::MidiFileModel& m, AddTrack addTrack) {
  AppendEvent(m, 0xC0).BParm1 = 3;
  SetNote(AppendEvent(m, 0x90), 60, 100);
  SetNote(AppendEvent(m, 0x80), 60, 0, 200);
  AppendEvent(m, 0xE0);  // the centre, 8192

  AddSelectedTrack(m, addTrack, "Two");
  AppendController(m, 7, 127);
  AppendEvent(m, 0xD0);
  AppendEvent(m, 0xA0);
  SetNote(AppendEvent(m, 0x90), 62, 80, 10);
  SetNote(AppendEvent(m, 0x80), 62, 0, 96);
  AppendEvent(m, 0xF0);

  AddSelectedTrack(m, addTrack, "Three");
  SetNote(AppendEvent(m, 0x90), 64, 90);
  SetNote(AppendEvent(m, 0x80), 64, 64, 48);
  midiseq::Command& bend = AppendEvent(m, 0xE0);
  bend.Value = 16383;
  bend.Ticks = 1;
  m.Chunks[2].Data.back().Value = 2;  // the end of track's status is written twice more
}

inline void SetHeradParamsAndInstruments(midiseq::MidiFileModel& m) {
  midiseq::SongVarStore& v = m.SongVars;
  v.SetVar("HERAD_LoopStart", int32_t(1));
  v.SetVar("HERAD_LoopEnd", int32_t(4));
  v.SetVar("HERAD_LoopCount", int32_t(2));
  v.SetVar("HERAD_Speed", QStringLiteral("1.5"));
  QStringList params;
  for (int i = 1; i <= 32; ++i) params << QString::number(i);
  v.SetVar("HERAD_Params", params.join(u' '));
  v.SetVar("HERAD_Inst#0", QStringLiteral("0 12 7"));
  v.SetVar("HERAD_Inst#1", QStringLiteral("5 6 7 8"));
}

// First-version instruments that the save as ".ha2" converts.
inline void SetHeradVersion1Instruments(midiseq::MidiFileModel& m) {
  m.SongVars.SetVar("HERAD_Inst#0", QStringLiteral("0 12 7"));
  m.SongVars.SetVar("HERAD_Inst#1", QStringLiteral("10 12 7"));
}

}  // namespace midiseq_test

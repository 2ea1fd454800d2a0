/*
 * Builds, event by event, a song whose saved form can be compared with stored files. RolFloat and
 * RolTimbre make the payloads, AppendRol and AppendRolNote add them to the selected track, and
 * SetEndDelay changes that track's last event, so the selection must be set before any of them.
 * BuildRolSong joins these steps and leaves track 1 selected.
 */
#pragma once
// The two-voice AdLib song of the golden files rol_song.rol and rol_song.bnk (see
// tests/data/midiexport/make_golden_adlib.py), built through the tool's editor: a tempo track
// and four tracks per voice (notes, timbre, volume, pitch), each closed by its end of track.
#include <bit>
#include <cstring>

#include "tests/midiexport/SmallSong.h"

namespace midiseq_test {

// The kind byte is followed by the float's bits, lowest byte first: 1.0f is 0x3F800000 and gives
// 00 00 80 3F.
inline std::vector<uint8_t> RolFloat(uint8_t kind, float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  return {kind, uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

// After the kind byte there is room for 12 bytes, which a name must not exceed; the rest stays
// zero.
inline std::vector<uint8_t> RolTimbre(const char* name) {
  std::vector<uint8_t> data(13, 0);
  data[0] = 1;
  std::memcpy(data.data() + 1, name, std::strlen(name));
  return data;
}

inline void AppendRol(midiseq::MidiFileModel& m, std::vector<uint8_t> data, uint64_t delay) {
  midiseq::Command& e = AppendEvent(m, 0xFF, 0x7F);
  e.Ticks = delay;
  SetSysEx(e, std::move(data));
}

// Key 0 stands for a rest and gets velocity 0.
inline void AppendRolNote(midiseq::MidiFileModel& m, int voice, uint8_t key, uint64_t delay) {
  midiseq::Command& e = AppendEvent(m, 0x90);
  e.Status = uint8_t(0x90 | voice);
  SetNote(e, key, key == 0 ? 0 : 100, delay);
}

inline void SetEndDelay(midiseq::MidiFileModel& m, uint64_t delay) {
  m.Chunks[size_t(m.TrkCh.ItemIndex)].Data.back().Ticks = delay;
}

// Two entries share the name PIANO1, and the second has only three data numbers where the others
// have 28, so the bank has to cope with duplicates and short data.
inline void SetBankVars(midiseq::SongVarStore& vars) {
  const char* names[] = {"PIANO1", "bass", "PIANO1"};
  const char* data[] = {
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28", "7 8 9",
      ("100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117 118 119 120 "
       "121 122 123 124 125 126 127")};
  for (int n = 0; n < 3; ++n) {
    const QString k = QString::number(n);
    vars.SetVar("BNK_Idx#" + k, int32_t(n));
    vars.SetVar("BNK_Name#" + k, QString::fromLatin1(names[n]));
    vars.SetVar("BNK_Flags#" + k, int32_t(n == 1));
    vars.SetVar("BNK_Perc#" + k, int32_t(n == 1));
    vars.SetVar("BNK_Chan#" + k, int32_t(n + 1));
    vars.SetVar("BNK_Data#" + k, QString::fromLatin1(data[n]));
  }
}

// Expects a model just after New (track 0 selected); `addTrack` runs the add-track command.
template <class AddTrack>
void BuildRolSong(midiseq::MidiFileModel& m, AddTrack addTrack) {
  m.SongVars.SetVar(QStringLiteral("Division"), int32_t(100));
  SetBankVars(m.SongVars);
  AppendRol(m, RolFloat(0, 1.0f), 0);
  AppendRol(m, RolFloat(0, 2.0f), 8);
  const char* titles[] = {"Melody", "", "", "", "Bass", "", "", ""};
  for (int t = 1; t <= 8; ++t) {
    m.TrackName = QString::fromLatin1(titles[t - 1]);
    addTrack();
  }
  m.TrackName.clear();

  m.SetTrkChIndex(1);
  AppendRolNote(m, 0, 60, 0);
  AppendRolNote(m, 0, 64, 4);
  AppendRolNote(m, 0, 0, 4);
  AppendRolNote(m, 0, 67, 2);
  // The delays 0 + 4 + 4 + 2 + 6 make 16 ticks, the same length as the second voice's 4 + 8 + 4.
  SetEndDelay(m, 6);
  m.SetTrkChIndex(2);
  AppendRol(m, RolTimbre("PIANO1"), 0);
  m.SetTrkChIndex(3);
  AppendRol(m, RolFloat(2, 0.5f), 0);
  m.SetTrkChIndex(4);
  AppendRol(m, RolFloat(3, 1.0f), 0);

  m.SetTrkChIndex(5);
  AppendRolNote(m, 1, 36, 4);
  AppendRolNote(m, 1, 38, 8);
  SetEndDelay(m, 4);
  m.SetTrkChIndex(6);
  AppendRol(m, RolTimbre("piano1"), 0);
  // Tick 12 is also where the second bass note starts (4 + 8), so the timbre changes together with
  // the note.
  AppendRol(m, RolTimbre("bass"), 12);
  m.SetTrkChIndex(1);
}

}  // namespace midiseq_test

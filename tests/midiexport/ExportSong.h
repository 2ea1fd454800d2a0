#pragma once
// A song laid out as the export lays it out, built through the tool's editor: the conductor
// track (tempo of 130 beats per minute, 4/4, the key), four melodic tracks on channel nibbles 1
// to 4 with a program, volume and pan, and a percussion track on channel 10. 96 ticks per
// quarter note; notes are sixteenths (24 ticks) and their multiples, chords start together.
#include "tests/midiexport/SmallSong.h"

namespace midiseq_test {

struct ExportNote {
  uint8_t key;
  uint64_t start;  // absolute ticks
  uint64_t length;
};

// Note-ons and note-offs in time order, a note-off before a note-on at the same time.
inline void AppendNotes(midiseq::MidiFileModel& m, uint8_t channel,
                        const std::vector<ExportNote>& notes, uint8_t velocity) {
  struct Edge {
    uint64_t time;
    bool on;
    uint8_t key;
  };
  std::vector<Edge> edges;
  for (const ExportNote& n : notes) {
    edges.push_back({n.start, true, n.key});
    edges.push_back({n.start + n.length, false, n.key});
  }
  std::stable_sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
    return a.time != b.time ? a.time < b.time : (!a.on && b.on);
  });
  uint64_t now = 0;
  for (const Edge& e : edges) {
    midiseq::Command& c = AppendEvent(m, e.on ? 0x90 : 0x80);
    c.Status = uint8_t((e.on ? 0x90 : 0x80) | channel);
    SetNote(c, e.key, e.on ? velocity : 0, e.time - now);
    now = e.time;
  }
}

// Expects a model just after New (track 0 selected); `addTrack` runs the add-track command.
template <class AddTrack>
void BuildExportSong(midiseq::MidiFileModel& m, AddTrack addTrack) {
  AppendEvent(m, 0xFF, 0x21);
  AppendEvent(m, 0xFF, 0x03).DataString = "Export";
  AppendEvent(m, 0xFF, 0x58).DataArray = {4, 2, 24, 8};
  AppendEvent(m, 0xFF, 0x59);
  AppendEvent(m, 0xFF, 0x51).Value = 461538;

  const char* names[] = {"Melody", "Pick", "Chords", "Bass", "Percussion"};
  const uint8_t programs[] = {0, 24, 48, 33, 0};
  std::vector<ExportNote> melody, pick, chords, bass, drums;
  for (uint64_t s = 0; s < 16; ++s) {
    if (s % 3 != 2) melody.push_back({uint8_t(60 + (s * 5) % 12), s * 24, s % 4 == 0 ? uint64_t{48} : uint64_t{24}});
    pick.push_back({uint8_t(64 + (s % 4)), s * 24, 12});
    drums.push_back({uint8_t(s % 2 ? 42 : 36), s * 24, 24});
  }
  for (uint64_t bar = 0; bar < 4; ++bar)
    for (uint8_t key : {60, 64, 67}) chords.push_back({uint8_t(key + bar), bar * 96, 96});
  bass = {{36, 0, 192}, {43, 192, 144}, {41, 336, 48}};
  const std::vector<ExportNote>* parts[] = {&melody, &pick, &chords, &bass, &drums};
  for (int t = 0; t < 5; ++t) {
    m.TrackName = QString::fromLatin1(names[t]);
    addTrack();
    m.SetTrkChIndex(t + 1);
    const uint8_t channel = t == 4 ? 9 : uint8_t(t + 1);
    midiseq::Command& program = AppendEvent(m, 0xC0);
    program.Status = uint8_t(0xC0 | channel);
    program.BParm1 = programs[t];
    AppendEvent(m, 0xB0, 7).Status = uint8_t(0xB0 | channel);
    AppendEvent(m, 0xB0, 10).Status = uint8_t(0xB0 | channel);
    AppendNotes(m, channel, *parts[t], uint8_t(100 - 5 * t));
  }
  m.TrackName.clear();
  m.SetTrkChIndex(0);
}

}  // namespace midiseq_test

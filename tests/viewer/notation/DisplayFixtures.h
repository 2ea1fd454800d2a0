#pragma once
// Files and tracks for the tests of the display copies.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/viewer/notation/MidiBytes.h"
#include "viewer/notation/MidiTrack.h"

namespace display_fixtures {

using midi_bytes::Bytes;
using midi_bytes::Track;

// One note as a test row writes it.
struct TNoteRow {
  int32_t start;
  int32_t duration;
  int32_t number;
};

// Laid out as Zentrillo exports a song: division 96, a conductor chunk, four melodic chunks with
// names, programs and controllers (only the first with notes: C4 D4 E4 F4 G4 in quarters), and
// a percussion chunk on channel 9 that holds two drum hits when `withDrums`.
inline Bytes ZentrilloMelodyExport(bool withDrums) {
  Track conductor;
  conductor.Meta(0, 0x21, Bytes{0}).Name("Song").TimeSig(0, 4, 2).Tempo(0, 500000).End();
  Track melody;
  melody.Meta(0, 0x21, Bytes{0}).Name("Melody").Program(0, 0, 0).Raw(0, {0xB0, 7, 100});
  for (uint8_t note : {60, 62, 64, 65, 67}) melody.Note(0, 0, note, 96);
  melody.End();
  std::vector<Track> chunks{conductor, melody};
  for (uint8_t channel : {1, 2, 3}) {
    Track empty;
    empty.Name("Part")
        .Program(0, channel, 24)
        .Raw(0, {static_cast<uint8_t>(0xB0 | channel), 7, 90})
        .End();
    chunks.push_back(empty);
  }
  Track drums;
  drums.Meta(0, 0x21, Bytes{0}).Name("Percussion").Program(0, 9, 0).Raw(0, {0xB9, 7, 100});
  if (withDrums) drums.Note(0, 9, 36, 24).Note(72, 9, 38, 24);
  drums.End();
  chunks.push_back(drums);
  return midi_bytes::Smf(1, 96, chunks);
}

// A track chunk body with notes and lyrics at absolute times: at one time note offs come
// first, then lyrics, then note ons.
inline Track TimedTrack(uint8_t channel, const std::vector<TNoteRow>& notes,
                        const std::vector<std::pair<int32_t, std::string>>& lyrics = {}) {
  struct TEvent {
    int32_t time;
    int kind;  // 0 off, 1 lyric, 2 on
    uint8_t note;
    std::string text;
  };
  std::vector<TEvent> events;
  for (const TNoteRow& n : notes) {
    events.push_back({n.start + n.duration, 0, static_cast<uint8_t>(n.number), {}});
    events.push_back({n.start, 2, static_cast<uint8_t>(n.number), {}});
  }
  for (const auto& [time, text] : lyrics) events.push_back({time, 1, 0, text});
  std::stable_sort(events.begin(), events.end(), [](const TEvent& a, const TEvent& b) {
    return a.time != b.time ? a.time < b.time : a.kind < b.kind;
  });
  Track track;
  int32_t now = 0;
  for (const TEvent& e : events) {
    const auto delta = static_cast<uint32_t>(e.time - now);
    now = e.time;
    if (e.kind == 0) track.Off(delta, channel, e.note);
    if (e.kind == 1) track.Meta(delta, 0x05, e.text);
    if (e.kind == 2) track.On(delta, channel, e.note);
  }
  track.End();
  return track;
}

inline clefwarden::TMidiTrack MakeTrack(int32_t number, const std::vector<TNoteRow>& notes) {
  clefwarden::TMidiTrack track(number);
  for (const TNoteRow& n : notes)
    track.AddNote(clefwarden::TMidiNote::Create(n.start, 0, n.number, n.duration));
  return track;
}

// "start+duration/number ..."
inline std::string NotesText(const clefwarden::TMidiTrack& track) {
  std::string out;
  for (const clefwarden::TMidiNote& n : track.Notes()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(n.StartTime) + "+" + std::to_string(n.Duration) + "/" +
           std::to_string(n.NoteNumber);
  }
  return out;
}

inline std::vector<std::string> NotesTexts(const std::vector<clefwarden::TMidiTrack>& tracks) {
  std::vector<std::string> out;
  for (const clefwarden::TMidiTrack& t : tracks) out.push_back(NotesText(t));
  return out;
}

}  // namespace display_fixtures

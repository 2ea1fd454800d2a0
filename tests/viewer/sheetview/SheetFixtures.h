#pragma once
// Songs the sheet panel tests show: one track whose notes lie above and below middle C (a file
// with one note track is shown on a treble and a bass staff), four tracks of which two sing,
// and a long song for scrolling. Division 96, 4/4.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/viewer/layout/LayoutFixture.h"

namespace sheet_fixtures {

using layout_fixtures::Bytes;
using layout_fixtures::FileOf;
using layout_fixtures::Lyrics;
using layout_fixtures::TNoteRow;
using layout_fixtures::TTrackRows;

// Eight measures of eighths that leap between the bass and the treble, with a held chord in the
// last measure.
inline Bytes OneTrackTwoStaffs() {
  static const int32_t low[] = {43, 48, 50, 52, 55, 53, 47, 45};
  static const int32_t high[] = {67, 72, 74, 76, 79, 77, 71, 69};
  std::vector<TNoteRow> notes;
  for (int32_t i = 0; i < 56; ++i) {
    const int32_t step = (i / 2) % 8;
    notes.push_back({i * 48, 48, i % 2 ? high[step] : low[step]});
  }
  for (const int32_t n : {48, 64, 67}) notes.push_back({56 * 48, 384, n});
  return FileOf(96, {{notes}});
}

// A melody with a syllable on every note, a counter line with lyrics on its half notes, held
// chords and a bass line; four measures.
inline Bytes FourTracksWithLyrics() {
  static const char* syllables[] = {"Twin", "kle", "twin", "kle",  "lit", "tle", "star", "how",
                                    "I",    "won", "der",  "what", "you", "are", "up",   "a"};
  static const int32_t melody[] = {72, 72, 79, 79, 81, 81, 79, 77, 77, 76, 76, 74, 74, 72, 79, 77};
  TTrackRows lead;
  for (int32_t i = 0; i < 16; ++i) {
    lead.notes.push_back({i * 96, 96, melody[i]});
    lead.lyrics.push_back({i * 96, syllables[i]});
  }
  TTrackRows counter;
  static const int32_t line[] = {64, 65, 67, 65, 64, 62, 60, 59};
  for (int32_t i = 0; i < 8; ++i) {
    counter.notes.push_back({i * 192, 192, line[i]});
    counter.lyrics.push_back({i * 192, i % 2 ? "ah" : "oh"});
  }
  TTrackRows chords;
  static const int32_t roots[] = {48, 53, 48, 55};
  for (int32_t m = 0; m < 4; ++m)
    for (const int32_t step : {0, 4, 7}) chords.notes.push_back({m * 384, 384, roots[m] + step});
  TTrackRows bass;
  for (int32_t i = 0; i < 8; ++i) bass.notes.push_back({i * 192, 192, i % 2 ? 43 : 36});
  return FileOf(96, {lead, counter, chords, bass});
}

// Four tracks of quarter notes over `measures` measures: many rows of staffs.
inline Bytes LongSong(int32_t measures) {
  std::vector<TTrackRows> tracks(4);
  for (int32_t t = 0; t < 4; ++t)
    for (int32_t q = 0; q < measures * 4; ++q)
      tracks[size_t(t)].notes.push_back({q * 96, 96, (t < 2 ? 64 : 45) + (q * 3 + t) % 12});
  return FileOf(96, tracks);
}

}  // namespace sheet_fixtures

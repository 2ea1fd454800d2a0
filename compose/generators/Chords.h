#pragma once
// The chord generator of track 3: a progression over the key's degrees I, IV, V, the sixth and
// the octave, the chord root written on every step the chord covers, with the chord's quality
// (0 major, 1 minor) as the cell's key. Two forms: one box of four chords repeated eight times,
// thinned by a table, or two boxes of two chords on the odd steps, alternating.
//
// It expects track 3 empty (the caller clears it first).
#include <array>
#include <cstdint>

#include "compose/generators/GridTarget.h"

namespace compose::generators {

struct ChordSettings {
  int rootItem = 36;  // item of the root box: 0 "C0" .. 96 "C8"
  int key = 0;        // 0 major, 1 minor
  int width = 17;     // a chord root lies 0 .. width - 1 semitones above the root

  static constexpr int kMinWidth = 6, kMaxWidth = 24;
  ChordSettings Clamped() const;
};

struct ChordRun {
  int root = 0;
  bool fourChords = false;         // the four-chord form; else the two-box form
  std::array<uint8_t, 4> roots{};  // the root of chords 1 to 4
  int thinning = -1;               // the four-chord form's draw of 17; -1 in the two-box form
};

inline constexpr int kChordTrack = 3;
inline constexpr int kThinningRows = 17;

// The chords (bit j - 1 for chord j) that thinning row c (0..16) cuts to their first step.
uint8_t ThinnedChords(int c);
// Whether a chord root may lie `offset` semitones above the track's root in this key.
bool IsChordOffset(int key, int offset);
// The key a cell of this chord holds: its quality, 0 major or 1 minor.
uint8_t ChordQuality(int key, int offset);

ChordRun GenerateChords(const ChordSettings& settings, GridTarget& grid);

}  // namespace compose::generators

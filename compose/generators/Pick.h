#pragma once
// The pick generator of track 2: box 1 written as broken chords over the key's main chords, one
// chord for each quarter, a few steps emptied as rests, and box 1 copied onto boxes 2 to 8.
//
// It expects track 2 empty (the caller clears it first) and writes the cells itself.
#include <array>
#include <cstdint>
#include <utility>

#include "compose/generators/GridTarget.h"

namespace compose::generators {

struct PickSettings {
  int rootItem = 36;  // item of the root box: 0 "C0" .. 96 "C8"
  int key = 0;        // 0 major, 1 minor
  PickSettings Clamped() const;
};

struct PickRun {
  int root = 0;
  // The chord number (0..3) of each quarter's own draw; -1 where the quarter carries on the
  // chord before it.
  std::array<int, 4> chords{};
  int m = 0;        // 0..2: how the second and fourth quarters go on
  int q = 0;        // 0 no rest, else steps q + 1 and q + 9 are rests
  int restRow = 0;  // 0 or a row of the rest table: two more rests (only when q is not 0)
};

inline constexpr int kPickTrack = 2;
inline constexpr int kRestRows = 40;

// The two steps that row 1..40 of the rest table empties.
std::pair<int, int> RestPair(int row);
// The root of chord number k (0..3) over `root` in this key.
int PickChordRoot(int root, int key, int k);
// The chord's third in semitones: 3 minor, 4 major.
int PickChordThird(int key, int k);

PickRun GeneratePick(const PickSettings& settings, GridTarget& grid);

}  // namespace compose::generators

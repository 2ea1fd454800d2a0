#pragma once
// The melody generator of track 1: a random rhythm over two or three boxes, scale notes drawn
// for every step, the boxes spread over all eight, an optional half-box repeat and octave lift.
//
// It expects track 1 empty (the caller clears it first) and draws everything from the draw
// source in a fixed order: form, rhythm, one note per step, re-copy, lift.
#include <cstdint>

#include "compose/generators/GridTarget.h"

namespace compose::generators {

struct MelodySettings {
  int rootItem = 36;  // item of the root box: 0 "C0" .. 96 "C8"
  int key = 0;        // 0 major, 1 minor
  int width = 17;     // scale width: a note lies 0 .. width - 1 semitones above the root
  int density = 40;   // the rhythm makes density + 10 draws

  static constexpr int kMinWidth = 3, kMaxWidth = 24, kMinDensity = 1, kMaxDensity = 40;
  // The settings within the ranges of the controls that hold them.
  MelodySettings Clamped() const;
};

struct MelodyRun {
  int form = 0;  // 0..5: even forms generate two boxes, odd forms three
  int root = 0;
  bool recopied = false;  // the copies ran again after the half-box repeat
  bool lifted = false;    // box 4 went onto box 8 (and boxes 4-6 rose an octave below root 84)
  uint8_t lastNote = 0;   // the last note handed to the grid
};

inline constexpr int kMelodyTrack = 1;
inline constexpr int kHighestLiftedRoot = 83;

MelodyRun GenerateMelody(const MelodySettings& settings, GridTarget& grid);

}  // namespace compose::generators

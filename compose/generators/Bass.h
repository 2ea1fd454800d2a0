#pragma once
// The bass generator of track 4. It follows track 1's melody, moved from track 1's root to the
// bass root, and may then keep only the steps where a kick or a snare plays; or, without a
// melody or by chance, it makes a rhythm and a line of its own in the bass key. Every line ends
// with a root accent drawn by chance.
//
// It expects track 4 empty (the caller clears it first), reads track 1 and the drum tracks' main
// rows from the grid and draws everything from the draw source in a fixed order: form, then the
// form's own draws, then the accent.
#include <array>
#include <cstdint>
#include <optional>

#include "compose/generators/GridTarget.h"

namespace compose::generators {

struct BassSettings {
  int rootItem = 12;  // item of the bass root box: 0 "C0" .. 96 "C8"
  int key = 0;        // 0 major, 1 minor
  int width = 17;     // scale width: a drawn note lies 0 .. width - 1 semitones above the root
  int density = 40;   // the own rhythm makes density + 1 draws
  // The roots as the window holds them when the button is pressed: the melody is moved by
  // their difference, and the bass root stands until a form takes the root box's again.
  int melodyRoot = 48;
  int bassRoot = 24;
  // The sound item of drum tracks 5 to 12 (item k is percussion key 27 + k).
  std::array<int, 8> drumItems{};

  static constexpr int kMinWidth = 3, kMaxWidth = 24, kMinDensity = 1, kMaxDensity = 40;
  BassSettings Clamped() const;
};

enum class BassForm : uint8_t {
  Melody,         // the melody moved to the bass root
  MelodyOnDrums,  // the same, then only on the kick and snare steps
  OwnRhythm,      // a rhythm and line of its own
};

struct BassRun {
  BassForm form = BassForm::OwnRhythm;
  int root = 0;              // the bass root at the end of the run
  bool alternating = false;  // own rhythm: boxes A B A B ...; else all eight alike
  bool rhythmDivided = false;
  int accent = 0;  // 0 none, 1 steps 15-16, 2 steps 7-8, 3 both, 4 every empty step
  bool accentDivided = false;
  std::optional<uint8_t> lastNote;  // the last note handed to the grid
};

inline constexpr int kBassTrack = 4;

// Whether a drum sound counts as kick or snare: keys 35, 36, 38 and 40.
constexpr bool IsKickOrSnare(int drumItem) {
  return drumItem == 8 || drumItem == 9 || drumItem == 11 || drumItem == 13;
}

BassRun GenerateBass(const BassSettings& settings, GridTarget& grid);

}  // namespace compose::generators

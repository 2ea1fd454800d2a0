#pragma once
// The drum randomizer of one drum track (5 to 12): every main step of the track becomes a hit and
// its off-beat row empty, a few random steps of each generated box are emptied again, and the
// other boxes are copies of the generated ones in the chosen box order.
#include <span>

#include "compose/generators/GridTarget.h"

namespace compose::generators {

struct DrumSettings {
  int track = 5;
  // The box order 1..5 (AAAAAAAA, ABAB..., ABCABCAB, ABCDABCD, ABCDEFGH), as the box holds it:
  // any other value, a fraction too, leaves the track as it is.
  double sequences = 1;
  // -20 .. -1: each generated box gets -density draws of a step to empty.
  int density = -20;

  static constexpr int kMinDensity = -20, kMaxDensity = -1;
};

struct DrumOrder {
  int generated;  // boxes 1 .. generated are drawn
  struct Copy {
    int source;
    int target;
  };
  std::span<const Copy> copies;  // the rest, in this order
};

inline constexpr int kDrumOrders = 5;

// Box order 1..5.
const DrumOrder& DrumOrderOf(int sequences);

// False, with no cell touched, for a track or box order that does not exist.
bool GenerateDrumTrack(const DrumSettings& settings, GridTarget& grid);

}  // namespace compose::generators

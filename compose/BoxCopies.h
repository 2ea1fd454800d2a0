#pragma once
// The fixed box copies: which box of a track may be copied onto which other box of the same
// track, and what a copy carries. The generators of the melodic tracks and the drum randomizers
// repeat the boxes they write through these copies; no other combination is offered.
#include <array>
#include <cstdint>
#include <span>

namespace compose {

enum class Carried : uint8_t {
  Colour,     // drum main rows: the colour is the whole cell
  WholeNote,  // melodic rows: colour, note number, note name and key
};

struct BoxCopy {
  uint8_t track;
  uint8_t source;
  uint8_t target;
  Carried carried;
};

inline constexpr int kMelodicCopyCount = 37;
inline constexpr int kDrumPairCount = 14;
inline constexpr int kDrumCopyCount = kDrumPairCount * 8;

// Every copy that exists: the melodic ones first, then 14 for each drum track 5 to 12.
std::span<const BoxCopy> BoxCopies();
// The table's entry for this combination, or nullptr when it does not exist.
const BoxCopy* FindBoxCopy(int track, int source, int target);

struct BoxPair {
  uint8_t source;
  uint8_t target;
};

// The copies of one group or sequence value, in their calling order; empty when the track does
// not use it. `group` is the index of TFormMain::CopyGroup.
std::span<const BoxPair> MelodicGroup(int track, int group);
std::span<const BoxPair> DrumSequence(int track, int sequence);

}  // namespace compose

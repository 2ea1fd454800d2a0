#pragma once
// The rules the pattern generators share: roots, keys, scales, the bounded redraw and the one
// fold that keeps every generated note a MIDI note.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace compose::generators {

// The root boxes list "C0" .. "C8": item i is the note 12 + i.
inline constexpr int kRootItems = 97;
inline constexpr int kLowestRootNote = 12;

constexpr int ClampRootItem(int item) {
  return std::clamp(item, 0, kRootItems - 1);
}
constexpr int RootNote(int rootItem) {
  return ClampRootItem(rootItem) + kLowestRootNote;
}
// A key box's item as a key: 0 major, 1 minor.
constexpr int ClampKey(int item) {
  return std::clamp(item, 0, 1);
}

// A copy of one box of a track onto another, boxes numbered from 1.
struct BoxCopy {
  int source;
  int target;
};

// The offsets above the root that a scale note may have: the scale and its next octave.
inline constexpr std::array<int, 14> kMajorScale = {0,  2,  4,  5,  7,  9,  11,
                                                    12, 14, 16, 17, 19, 21, 23};
inline constexpr std::array<int, 14> kMinorScale = {0,  2,  3,  5,  7,  8,  10,
                                                    12, 14, 15, 17, 19, 20, 22};

constexpr std::span<const int> ScaleOf(int key) {
  return key == 0 ? std::span<const int>(kMajorScale) : std::span<const int>(kMinorScale);
}
constexpr bool Contains(std::span<const int> offsets, int offset) {
  return std::find(offsets.begin(), offsets.end(), offset) != offsets.end();
}

// A note folded by octaves into 0..127: the fewest octaves that bring it in.
constexpr uint8_t FoldIntoMidi(int note) {
  int64_t n = note;
  if (n > 127) n -= (n - 127 + 11) / 12 * 12;
  if (n < 0) n += (-n + 11) / 12 * 12;
  return static_cast<uint8_t>(n);
}

// How often a draw that a rule rejects is repeated before the generator takes its fallback.
// A uniform source needs a handful; only a broken or scripted source gets this far.
inline constexpr int kMaxRedraws = 1000;

// The draw source: 0..n-1, and 0 when n <= 0.
int Draw(int n);

}  // namespace compose::generators

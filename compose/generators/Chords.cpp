#include "compose/generators/Chords.h"

#include <algorithm>

#include "compose/generators/GeneratorRules.h"
#include "song/NoteCells.h"

namespace compose::generators {

namespace {

using song::MainCellNr;

constexpr std::array<int, 5> kMajorOffsets = {0, 5, 7, 9, 12};
constexpr std::array<int, 5> kMinorOffsets = {0, 5, 7, 8, 12};

constexpr std::array<uint8_t, kThinningRows> kThinning = {
    0b0000, 0b0001, 0b0010, 0b0100, 0b1000, 0b1001, 0b1010, 0b1100, 0b0101,
    0b0011, 0b0110, 0b1100, 0b1011, 0b1101, 0b0111, 0b1110, 0b1111,
};

constexpr int kFirstChordPendingIndex = 48;

// Draws the roots of one run's chords. Chords 2 and 3 are drawn again while they equal the last
// value, which each of their draws replaces; chord 4 while it equals the last value, which it
// leaves; every draw of chord 1 becomes the last value.
class RootDraw {
 public:
  RootDraw(int root, const ChordSettings& s) : root_(root), s_(s) {}

  uint8_t Next(int chord) {
    for (int i = 0; i < kMaxRedraws; ++i) {
      const auto note = static_cast<uint8_t>(root_ + Draw(s_.width));
      if (chord == 1) {
        last_ = note;
      } else {
        if (note == last_) continue;
        if (chord != 4) last_ = note;
      }
      if (IsChordOffset(s_.key, note - root_)) return note;
    }
    return Fallback(chord);
  }

 private:
  // The lowest allowed root that the chord may take: the root itself, or its fourth.
  uint8_t Fallback(int chord) {
    for (int offset = 0; offset < s_.width; ++offset) {
      const auto note = static_cast<uint8_t>(root_ + offset);
      if (!IsChordOffset(s_.key, offset) || (chord != 1 && note == last_)) continue;
      if (chord != 4) last_ = note;
      return note;
    }
    return static_cast<uint8_t>(root_);
  }

  int root_;
  const ChordSettings& s_;
  uint8_t last_ = 0;
};

}  // namespace

uint8_t ThinnedChords(int c) {
  return c >= 0 && c < kThinningRows ? kThinning[static_cast<size_t>(c)] : 0;
}

bool IsChordOffset(int key, int offset) {
  const auto& offsets = key == 0 ? kMajorOffsets : kMinorOffsets;
  return std::find(offsets.begin(), offsets.end(), offset) != offsets.end();
}

uint8_t ChordQuality(int key, int offset) {
  if (key == 0) return offset == 9 ? 1 : 0;
  return offset == 8 ? 0 : 1;
}

ChordSettings ChordSettings::Clamped() const {
  return {ClampRootItem(rootItem), ClampKey(key), std::clamp(width, kMinWidth, kMaxWidth)};
}

ChordRun GenerateChords(const ChordSettings& settings, GridTarget& grid) {
  const ChordSettings s = settings.Clamped();
  ChordRun run;
  run.fourChords = Draw(4) % 2 == 0;
  const int steps = run.fourChords ? song::kSteps : 2 * song::kSteps;
  for (int i = 0; i < steps; ++i) grid.MarkCellPending(kFirstChordPendingIndex + i);
  if (!run.fourChords) grid.DivideTrack(kChordTrack);

  run.root = RootNote(s.rootItem);
  RootDraw draw(run.root, s);
  // Four chords of four steps in box 1, or of eight steps over boxes 1 and 2.
  const int span = run.fourChords ? 4 : 8;
  for (int i = 0; i < steps; ++i) {
    const int chord = i / span;
    if (i % span == 0) run.roots[chord] = draw.Next(chord + 1);
    const uint8_t note = run.roots[chord];
    const int cell = MainCellNr(kChordTrack, i / song::kSteps + 1, i % song::kSteps + 1);
    grid.SetCellNote(cell, FoldIntoMidi(note), ChordQuality(s.key, note - run.root));
  }

  if (run.fourChords) {
    run.thinning = Draw(kThinningRows);
    const uint8_t cut = ThinnedChords(run.thinning);
    for (int chord = 0; chord < 4; ++chord)
      if (cut & (1u << chord))
        for (int step = chord * 4 + 2; step <= chord * 4 + 4; ++step)
          grid.ClearCell(MainCellNr(kChordTrack, 1, step));
    for (int target = 2; target <= song::kBoxes; ++target) grid.CopyBox(kChordTrack, 1, target);
  } else {
    constexpr int kPairs[6][2] = {{1, 3}, {2, 4}, {1, 5}, {2, 6}, {1, 7}, {2, 8}};
    for (const auto& p : kPairs) grid.CopyBox(kChordTrack, p[0], p[1]);
  }
  return run;
}

}  // namespace compose::generators

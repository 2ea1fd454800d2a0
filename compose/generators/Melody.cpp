/*
 * Writes a random tune to track 1 through the GridTarget it is given. GenerateMelody clamps the
 * settings, marks random steps of the first two or three boxes, hands a scale note to each of
 * their steps and lets SpreadBoxes fill the rest up to box 8. Later passes rework that material,
 * so their order decides which boxes end up different.
 */
#include "compose/generators/Melody.h"

#include <algorithm>
#include <array>
#include <span>

#include "compose/generators/GeneratorRules.h"
#include "song/NoteCells.h"

namespace compose::generators {

namespace {

using song::MainCellNr;

constexpr std::array<BoxCopy, 6> kTwoBoxCopies = {{{1, 3}, {2, 4}, {1, 5}, {2, 6}, {1, 7}, {2, 8}}};
constexpr std::array<BoxCopy, 5> kThreeBoxCopies = {{{1, 4}, {2, 5}, {3, 6}, {1, 7}, {2, 8}}};

void SpreadBoxes(int boxes, GridTarget& grid) {
  const std::span<const BoxCopy> copies = boxes == 2 ? std::span<const BoxCopy>(kTwoBoxCopies)
                                                     : std::span<const BoxCopy>(kThreeBoxCopies);
  for (const BoxCopy& p : copies) grid.CopyBox(kMelodyTrack, p.source, p.target);
}

// A scale note from root to root + width - 1.
int DrawScaleNote(int root, const MelodySettings& s) {
  const auto scale = ScaleOf(s.key);
  for (int i = 0; i < kMaxRedraws; ++i) {
    const int offset = Draw(s.width);
    if (Contains(scale, offset)) return root + offset;
  }
  // After kMaxRedraws misses the root itself is the note.
  return root;
}

}  // namespace

MelodySettings MelodySettings::Clamped() const {
  return {ClampRootItem(rootItem), ClampKey(key), std::clamp(width, kMinWidth, kMaxWidth),
          std::clamp(density, kMinDensity, kMaxDensity)};
}

MelodyRun GenerateMelody(const MelodySettings& settings, GridTarget& grid) {
  const MelodySettings s = settings.Clamped();
  MelodyRun run;
  run.form = Draw(6);
  const int boxes = run.form % 2 == 0 ? 2 : 3;

  // Draws may hit the same step twice: density 40 draws 50 times over only 32 or 48 steps.
  for (int i = 0; i < s.density + 10; ++i) grid.MarkCellPending(Draw(song::kSteps * boxes));

  run.root = RootNote(s.rootItem);
  for (int b = 1; b <= boxes; ++b)
    for (int step = 1; step <= song::kSteps; ++step) {
      run.lastNote = FoldIntoMidi(DrawScaleNote(run.root, s));
      grid.SetCellNote(MainCellNr(kMelodyTrack, b, step), run.lastNote,
                       static_cast<uint8_t>(s.key));
    }

  SpreadBoxes(boxes, grid);
  // Form 5 gives three boxes and repeats steps 1-8 of boxes 1 and 2; forms 0 and 1 repeat nothing.
  const int repeatedBoxes = run.form <= 1 ? 0 : (run.form <= 3 ? 1 : 2);
  for (int b = 1; b <= repeatedBoxes; ++b)
    for (int step = 1; step <= 8; ++step)
      grid.CopyCell(MainCellNr(kMelodyTrack, b, step), MainCellNr(kMelodyTrack, b, step + 8));
  run.recopied = Draw(4) % 2 == 0;
  // Without this second pass the copies keep the boxes as they were before the half-box repeat.
  if (run.recopied) SpreadBoxes(boxes, grid);

  run.lifted = Draw(4) % 2 == 1;
  if (run.lifted) {
    if (run.root <= kHighestLiftedRoot)
      for (int b = 4; b <= 6; ++b)
        for (int step = 1; step <= song::kSteps; ++step) {
          const int cell = MainCellNr(kMelodyTrack, b, step);
          if (grid.Color(cell) == song::kLime)
            grid.MoveNote(cell, FoldIntoMidi(grid.NoteNumber(cell) + 12));
        }
    // Copied after the lift, so box 8 takes the raised notes; from root 84 up it takes box 4
    // unraised.
    grid.CopyBox(kMelodyTrack, 4, 8);
  }
  return run;
}

}  // namespace compose::generators

/*
 * Builds sixteen steps of broken chords in box 1 of track 2, thins them and copies the result over
 * the other seven boxes. GeneratePick drives a PickWriter, which turns chord numbers into tones,
 * writes them and remembers them so that a later quarter can repeat an earlier one. The copying
 * has to stay last, or the rests would reach box 1 alone.
 */
#include "compose/generators/Pick.h"

#include "compose/generators/GeneratorRules.h"
#include "song/NoteCells.h"

namespace compose::generators {

namespace {

// Distances 8 to 14 with every first step from 2 up, then the closer pairs by falling sum.
constexpr std::array<std::pair<int, int>, kRestRows> kRestTable = {{
    {2, 10}, {3, 11}, {4, 12}, {5, 13}, {6, 14}, {7, 15}, {8, 16},  // distance 8
    {2, 11}, {3, 12}, {4, 13}, {5, 14}, {6, 15}, {7, 16},           // 9
    {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 16},                    // 10
    {2, 13}, {3, 14}, {4, 15}, {5, 16},                             // 11
    {2, 14}, {3, 15}, {4, 16},                                      // 12
    {2, 15}, {3, 16},                                               // 13
    {2, 16},                                                        // 14
    {6, 12}, {7, 11}, {8, 10},                                      // sum 18
    {5, 12}, {6, 11}, {7, 10},                                      // 17
    {5, 11}, {6, 10},                                               // 16
    {4, 11}, {5, 10},                                               // 15
    {4, 10},                                                        // 14
    {3, 10},                                                        // 13
}};

int BoxOneCell(int step) {
  return song::MainCellNr(kPickTrack, 1, step);
}

class PickWriter {
 public:
  PickWriter(int root, int key, GridTarget& grid) : root_(root), key_(key), grid_(grid) {}

  // A tone of chord k: root, third or fifth by a draw of 3, an octave down for a low tone.
  int Tone(int k, bool low) const {
    // With root 36 in major, chord 3 has the tones 45, 48 and 52; in minor it has 39, 43 and 46.
    const int intervals[3] = {0, PickChordThird(key_, k), 7};
    return PickChordRoot(root_, key_, k) - (low ? 12 : 0) + intervals[Draw(3)];
  }
  void Write(int step, int note) {
    // Kept after folding, so Again repeats the note the grid received.
    notes_[step] = FoldIntoMidi(note);
    grid_.WriteNote(BoxOneCell(step), notes_[step], static_cast<uint8_t>(key_));
  }
  // A new chord on steps g .. g + 3: its low tone, then three upper tones.
  int Group(int g) {
    const int k = Draw(4);
    Write(g, Tone(k, true));
    for (int step = g + 1; step <= g + 3; ++step) Write(step, Tone(k, false));
    return k;
  }
  // The chord of steps g - 4 .. g - 1 again: the low tone drawn for it, then the same upper tones.
  void Again(int g, int low) {
    Write(g, low);
    // For g = 5, steps 6 to 8 take notes 2 to 4, so the quarter before must be written already.
    for (int step = g + 1; step <= g + 3; ++step) Write(step, notes_[step - 4]);
  }

 private:
  int root_;
  int key_;
  GridTarget& grid_;
  std::array<uint8_t, song::kSteps + 1> notes_{};
};

}  // namespace

std::pair<int, int> RestPair(int row) {
  // Row 1 gives steps 2 and 10; a row outside 1..40 gives 0 and 0, which are no steps.
  if (row < 1 || row > kRestRows) return {0, 0};
  return kRestTable[static_cast<size_t>(row - 1)];
}

int PickChordRoot(int root, int key, int k) {
  constexpr int kOffsets[4] = {0, 5, 7, 9};
  if (k == 3 && key != 0) return root + 3;
  return root + kOffsets[k & 3];
}

int PickChordThird(int key, int k) {
  // In major only chord 3 has the minor third; in minor it is the only one without it.
  const bool minor = key == 0 ? k == 3 : k != 3;
  return minor ? 3 : 4;
}

PickSettings PickSettings::Clamped() const {
  return {ClampRootItem(rootItem), ClampKey(key)};
}

PickRun GeneratePick(const PickSettings& settings, GridTarget& grid) {
  const PickSettings s = settings.Clamped();
  PickRun run;
  run.root = RootNote(s.rootItem);
  PickWriter w(run.root, s.key, grid);

  run.chords = {-1, -1, -1, -1};
  run.chords[0] = w.Group(1);
  // Drawn before m is known, so it goes unused when m is 1 or 2.
  const int low1 = w.Tone(run.chords[0], true);
  run.m = Draw(3);
  if (run.m == 0)
    w.Again(5, low1);
  else
    run.chords[1] = w.Group(5);
  run.chords[2] = w.Group(9);
  const int low3 = w.Tone(run.chords[2], true);
  // With m 0 the second and fourth quarters both repeat, with 1 only the fourth, with 2 neither.
  if (run.m == 2)
    run.chords[3] = w.Group(13);
  else
    w.Again(13, low3);

  run.q = Draw(8);
  run.restRow = Draw(kRestRows + 1);
  if (run.q != 0) {
    // q is 1 to 7 here: 3 empties steps 4 and 12. Steps 1 and 9, the low tones of the first and
    // third quarters, are never emptied, since no row of the rest table names them either.
    grid.ClearCell(BoxOneCell(run.q + 1));
    grid.ClearCell(BoxOneCell(run.q + 9));
    if (run.restRow != 0) {
      const auto [a, b] = RestPair(run.restRow);
      grid.ClearCell(BoxOneCell(a));
      grid.ClearCell(BoxOneCell(b));
    }
  }
  for (int target = 2; target <= song::kBoxes; ++target) grid.CopyBox(kPickTrack, 1, target);
  return run;
}

}  // namespace compose::generators

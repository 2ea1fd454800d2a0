// Clearing and thinning a track, the note check and transposition.
#include "tests/compose/ComposeFixture.h"

namespace compose_test {
namespace {

using song::MainCellNr;
using song::OffBeatCellNr;

// Empties cell n in `want` as the grid's clear does: the key stays.
void Emptied(std::vector<CellState>& want, int n) {
  // The empty colour depends on the cell, so it is asked for by number and not fixed here.
  want[n].color = song::EmptyColor(n);
  if (song::IsNoteCell(n)) {
    want[n].note = 0;
    want[n].hint.clear();
  }
}

TEST_F(Compose, ClearEmptiesTheWholeTrackInOrder) {
  // 0 and 13 lie just outside the tracks. Their order list stays empty, so the grid and CellNr
  // must come through untouched.
  for (int t = 0; t <= 13; ++t) {
    FillOwn();
    auto want = Snapshot();
    std::vector<int> order;
    if (t >= 1 && t <= 12)
      for (int b = 1; b <= 8; ++b)
        for (int k = 1; k <= 16; ++k) order.push_back(MainCellNr(t, b, k));
    if (t >= 5 && t <= 8)  // then the off-beat row, which turns tomato
      for (int b = 1; b <= 8; ++b)
        for (int k = 1; k <= 16; ++k) order.push_back(OffBeatCellNr(t, b, k));
    for (int n : order) Emptied(want, n);
    // A marker value: it survives when no cell is cleared, and otherwise gives way to the last
    // cell cleared.
    f->CellNr = 7;
    changed.clear();
    f->ClearTrack(t);
    ExpectGrid(want, "track " + std::to_string(t));
    // The exact sequence is compared, not just the set: 128 main cells by box and step, followed
    // for tracks 5 to 8 by 128 off-beat cells.
    EXPECT_EQ(changed, order) << t;
    EXPECT_EQ(f->CellNr, order.empty() ? 7 : order.back()) << t;
    changed.clear();
    f->ClearTrack(t);
    // Cells that are already empty are not reported again, so a repeated clear causes no change
    // notices.
    EXPECT_TRUE(changed.empty()) << t;
  }
  // Clearing by itself neither marks the project changed nor starts the undo timer; the reset
  // button's handler does the latter.
  EXPECT_FALSE(f->CellUsed || f->ProjChange || f->TimerChanging->Enabled());
}

TEST_F(Compose, DivideEmptiesTheEvenStepsOfTheMainRow) {
  for (int t = 0; t <= 13; ++t) {
    FillOwn();
    auto want = Snapshot();
    std::vector<int> order;
    if (t >= 1 && t <= 12)
      for (int b = 1; b <= 8; ++b)
        for (int k = 2; k <= 16; k += 2) order.push_back(MainCellNr(t, b, k));
    for (int n : order) {
      // Main cell numbers of even steps are odd, which guards the expected list itself against
      // picking the wrong half.
      ASSERT_EQ(n % 2, 1);
      Emptied(want, n);
    }
    changed.clear();
    f->DivideTrack(t);
    ExpectGrid(want, "track " + std::to_string(t));
    EXPECT_EQ(changed, order) << t;
    changed.clear();
    f->DivideTrack(t);
    EXPECT_TRUE(changed.empty()) << t;
  }
}

TEST_F(Compose, NoteCheckCountsOnlyLimeCellsOfItsOwnTrack) {
  struct Case {
    int track, cell;
    uint32_t color;
    bool created;
  } cases[] = {
      {1, -1, 0, false},
      {1, MainCellNr(1, 1, 1), kLime, true},
      {1, MainCellNr(1, 8, 16), kLime, true},
      {2, MainCellNr(2, 4, 9), kLime, true},
      {4, MainCellNr(4, 8, 16), kLime, true},
      {1, MainCellNr(1, 3, 3), kYellow, false},
      {1, MainCellNr(1, 3, 3), kSky, false},
      {1, MainCellNr(1, 3, 3), 0xFE00FF00, false},
      {3, MainCellNr(3, 2, 5), kFuchsia, false},
      {3, MainCellNr(3, 2, 5), kLime, true},
      {2, MainCellNr(1, 1, 1), kLime, false},
      {2, MainCellNr(3, 1, 1), kLime, false},
      {4, MainCellNr(5, 1, 1), kLime, false},
  };
  for (const Case& c : cases) {
    f->ClearAllCells();
    // A cell of -1 leaves the grid empty.
    if (c.cell >= 0) cells().SetColor(c.cell, c.color);
    f->Created.Fill(!c.created);  // an earlier answer never survives
    f->CheckTrackNotes(c.track);
    EXPECT_EQ(f->Created[c.track], c.created)
        << c.track << " " << c.cell << " " << std::hex << c.color;
    for (int t = 1; t <= 4; ++t) {
      if (t != c.track) {
        // The check may write its own track's answer only, so the other three must still hold the
        // opposite value filled in above.
        EXPECT_EQ(f->Created[t], !c.created);
      }
    }
  }
}

TEST_F(Compose, TranspositionMovesAndRenamesTheLimeNotes) {
  struct Case {
    int track;
    // A signed step in a byte: 251 means -5 and 160 means -96, so 65 goes to 60 and 200 to 104,
    // while 116 still counts upwards and takes 11 to 127.
    uint8_t diff;
    uint32_t color;
    int32_t note;
    const char* hint;
    int32_t newNote;
    const char* newHint;
  } cases[] = {
      {1, 2, kLime, 60, "C4", 62, "D4"},
      {1, 12, kLime, 60, "C4", 72, "C5"},
      {2, 12, kLime, 70, "A4# / B4b", 82, "A5# / B5b"},
      {3, 251, kLime, 65, "F4", 60, "C4"},
      {4, 251, kLime, 60, "C4", 55, "G3"},
      {1, 0, kLime, 60, "old", 60, "C4"},
      {2, 251, kLime, 17, "F0", 12, "C0"},
      {2, 116, kLime, 11, "", 127, "G9"},
      // Past the named notes and past the MIDI notes the number moves all the same, with no
      // wrap; the cell keeps it and says it is not played.
      {2, 251, kLime, 5, "", 0, ""},
      {2, 251, kLime, 16, "E0", 11, ""},
      {1, 1, kLime, 127, "G9", 128, "G9# / A9b"},
      {4, 12, kLime, 120, "C9", 132, "Note 132 (no MIDI note, not played)"},
      {4, 251, kLime, 3, "", -2, "Note -2 (no MIDI note, not played)"},
      {1, 12, kLime, 250, "", 262, "Note 262 (no MIDI note, not played)"},
      {3, 160, kLime, 200, "", 104, "G7# / A7b"},
      // Only entered notes move.
      {3, 2, kFuchsia, 60, "C4", 60, "C4"},
      {1, 2, kYellow, 60, "C4", 60, "C4"},
      {1, 2, kSky, 60, "C4", 60, "C4"},
      {1, 2, kCadet, 60, "C4", 60, "C4"},
  };
  for (const Case& c : cases)
    for (int box : {1, 8}) {
      f->ClearAllCells();
      // Box 1 step 1 and box 8 step 16 are the first and last cells of a track, so a loop that
      // stops short at either end is noticed.
      const int step = box == 1 ? 1 : 16;
      for (int t = 1; t <= 4; ++t)  // the same note on every melodic track
        SetNote(MainCellNr(t, box, step), c.color, c.note, c.hint, 1);
      auto want = Snapshot();
      want[MainCellNr(c.track, box, step)].note = c.newNote;
      // The name is written anew even for a difference of 0, which is why the "old" hint becomes
      // "C4".
      want[MainCellNr(c.track, box, step)].hint = c.newHint;
      // The other tracks get a difference of their own. Using the wrong entry, or moving the wrong
      // track, would shift a note by 5 and break the comparison.
      f->RootDiff.Fill(5);
      f->RootDiff[c.track] = c.diff;
      changed.clear();
      f->TransposeTrack(c.track);
      ExpectGrid(want, std::to_string(c.track) + " " + std::to_string(c.diff) + " " + c.hint);
      EXPECT_TRUE(changed.empty());
    }
}

TEST_F(Compose, RiseAndEqualFallGiveTheTrackBack) {
  for (int b = 1; b <= 8; ++b)
    for (int k = 1; k <= 16; ++k) {
      // Runs from 24 + 8 + 1 = 33 in the first cell to 24 + 64 + 16 = 104 in the last.
      const int32_t note = 24 + b * 8 + k;
      SetNote(MainCellNr(2, b, k), kLime, note, song::NoteNames(note), uint8_t(k % 2));
    }
  // The ends of the MIDI notes, and numbers a file may hold beyond them.
  const int32_t ends[] = {0, 11, 127, 128, 255, -40, 1000};
  // These overwrite steps 1 to 7 of box 8, so step 1 holds 0 and step 3 holds 127 in the checks
  // below.
  for (size_t i = 0; i < std::size(ends); ++i)
    SetNote(MainCellNr(2, 8, int(i) + 1), kLime, ends[i], song::NoteNames(ends[i]), 0);
  const auto before = Snapshot();
  // 96 is the widest move the root list allows, from C0 to C8.
  for (const int rise : {7, 12, 96}) {
    SCOPED_TRACE(rise);
    f->RootDiff[2] = uint8_t(rise);
    f->TransposeTrack(2);
    EXPECT_EQ(At(MainCellNr(2, 1, 1)).note, 33 + rise);
    EXPECT_EQ(At(MainCellNr(2, 8, 3)).note, 127 + rise);
    // The same distance downwards as a byte: a rise of 7 is undone by 249, one of 96 by 160.
    f->RootDiff[2] = uint8_t(256 - rise);
    f->TransposeTrack(2);
    // This holds only because numbers are not limited to the MIDI range: 127 + 7 cut back to 127
    // would return as 120.
    ExpectGrid(before, "back");
    // And a fall first.
    f->TransposeTrack(2);
    EXPECT_EQ(At(MainCellNr(2, 8, 1)).note, -rise);
    f->RootDiff[2] = uint8_t(rise);
    f->TransposeTrack(2);
    ExpectGrid(before, "up again");
  }
}

}  // namespace
}  // namespace compose_test

// Clicks, clearing, the used scan, pending cells and whole-track toggles.
#include <vector>

#include "tests/grid/GridFixture.h"

namespace grid_test {
namespace {

// A snapshot of all the colours, taken before and after a call that must change no cell.
std::vector<uint32_t> Colors(const song::TNoteCells& cells) {
  std::vector<uint32_t> v;
  for (int n = 0; n < song::kCellCount; ++n) v.push_back(cells.Color(n));
  return v;
}

// The colours a click gives each row kind are the song's (tests/song/NoteCellsTest.cpp); a click
// on the window applies them to the song's cell and gives the edit signal.
TEST_F(Grid, AClickTogglesTheCellByItsRowKindAndGivesTheEditSignal) {
  // Main cells run 192 to a box and 16 to a track: 1391 = 7 * 192 + 47 is box 8, track 3, step 16.
  // Off-beat cells start at 1536 with 64 to a box, so 1600 is box 2, track 5, step 1.
  struct Case {
    int cell;
    uint32_t start, after;
  } cases[] = {
      {0, kCadet, kYellow},       // melodic
      {1391, kLime, kFuchsia},    // chord
      {128, kCadet, kAqua},       // drum (track 9)
      {1600, kTomato, kFuchsia},  // off-beat
  };
  for (const Case& c : cases) {
    cells().SetColor(c.cell, c.start);
    // Stopped before each click, because the case before leaves it running and would hide a
    // missing signal.
    f->TimerChanging->SetEnabled(false);
    f->a1Click(c.cell);
    EXPECT_EQ(cells().Color(c.cell), c.after) << song::CellName(c.cell).toStdString();
    // CellNr ends on the last cell, not on the clicked one, so it can't be used afterwards to find
    // the clicked cell.
    EXPECT_EQ(f->CellNr, 2047);
    EXPECT_TRUE(f->WriteUndoProj);
    EXPECT_TRUE(f->TimerChanging->Enabled());
  }
}

// The colour moves on while note, hint and key stay. The two flags are then worked out from the
// whole grid and from whether an audio file is open.
TEST_F(Grid, ToggleKeepsTheNoteAndFollowsTheGridWithTheChangedFlag) {
  SetNote(16, kLime, 64, "E4", 1);  // the grid's only note
  f->CellNr = 16;
  f->ToggleCell();
  EXPECT_EQ(cells().Color(16), kSky);
  EXPECT_EQ(cells().NoteNumber(16), 64);
  EXPECT_EQ(cells().Hint(16), "E4");
  EXPECT_EQ(cells().Key(16), 1);
  // Sky does not count as a note, so the grid is now unused, and without an audio file there is no
  // change to report either.
  EXPECT_FALSE(f->CellUsed);
  EXPECT_FALSE(f->ProjChange);

  f->sOrigFile = "/music/song.mp3";
  f->CellNr = 0;
  f->ToggleCell();  // pending only: nothing used, but an audio file is open
  EXPECT_FALSE(f->CellUsed);
  EXPECT_TRUE(f->ProjChange);
  f->sOrigFile.clear();

  // A number that names no cell changes none, but the flags still follow the grid.
  cells().SetColor(100, kAqua);
  const auto before = Colors(cells());
  // The first number past the last cell, and the largest that CellNr can hold. Both flags start
  // false and the audio file name is empty, so only the aqua cell 100 can turn them true.
  for (uint16_t nr : {uint16_t(2048), uint16_t(65535)}) {
    f->CellUsed = f->ProjChange = false;
    f->CellNr = nr;
    f->ToggleCell();
    EXPECT_EQ(Colors(cells()), before);
    EXPECT_TRUE(f->CellUsed);
    EXPECT_TRUE(f->ProjChange);
    EXPECT_EQ(f->CellNr, 2047);
  }
}

// Which colours count as a note on which row is the song's (tests/song/SongFactsTest.cpp); the
// window's scan takes the song's answer and leaves the cell number on the last cell.
TEST_F(Grid, UsedScanTakesTheSongsAnswerAndEndsOnTheLastCell) {
  for (const bool hit : {false, true}) {
    f->ClearAllCells();
    if (hit) cells().SetColor(1600, kFuchsia);
    // Preset to the opposite of the expected answer, so a scan that left the flag alone would
    // fail.
    f->CellUsed = !hit;
    f->CellNr = 7;
    f->CheckCellsUsed();
    EXPECT_EQ(f->CellUsed, hit);
    EXPECT_EQ(f->CellNr, 2047);
  }
}

// One cell of each sort is emptied: 32 and 0 are melodic, 64 is a drum cell and 1536 the first
// off-beat cell, whose empty colour is tomato instead of cadet.
TEST_F(Grid, ClearingEmptiesTheCellAndKeepsItsKey) {
  SetNote(32, kLime, 60, "C4", 1);
  SetNote(0, kYellow, 61, "C4# / D4b", 0);
  cells().SetColor(64, kAqua);
  cells().SetColor(1536, kFuchsia);
  f->CellUsed = f->ProjChange = true;
  for (int n : {32, 0, 64, 1536}) {
    f->CellNr = n;
    f->ClearCell();
    // Unlike ToggleCell, ClearCell leaves CellNr where the caller set it.
    EXPECT_EQ(f->CellNr, n);
  }
  EXPECT_EQ(cells().Color(32), kCadet);
  EXPECT_EQ(cells().NoteNumber(32), 0);
  EXPECT_EQ(cells().Hint(32), "");
  EXPECT_EQ(cells().Key(32), 1);
  EXPECT_EQ(cells().NoteNumber(0), 0);
  EXPECT_EQ(cells().Hint(0), "");
  EXPECT_EQ(cells().Color(64), kCadet);
  EXPECT_EQ(cells().Color(1536), kTomato);
  // Clearing single cells does not recompute the flags: no used cell is left, yet both stay set
  // until something scans the grid.
  EXPECT_TRUE(f->CellUsed && f->ProjChange);

  cells().SetColor(5, kLime);
  const auto before = Colors(cells());
  f->CellNr = 2048;
  f->ClearCell();
  EXPECT_EQ(Colors(cells()), before);

  // 1407 is the last melodic cell and 2047 the last cell of all, so the loop inside ClearAllCells
  // has to reach both ends.
  SetNote(1407, kLime, 70, "A4# / B4b", 1);
  cells().SetColor(2047, kSky);
  f->ClearAllCells();
  EXPECT_EQ(f->CellNr, 2047);
  for (int n = 0; n < song::kCellCount; ++n) {
    ASSERT_EQ(cells().Color(n), n < 1536 ? kCadet : kTomato) << n;
    ASSERT_EQ(cells().NoteNumber(n), 0) << n;
    ASSERT_TRUE(cells().Hint(n).isEmpty()) << n;
  }
  // Even clearing the whole grid keeps the keys, which is why the fixture resets them separately
  // in its SetUp.
  EXPECT_EQ(cells().Key(1407), 1);
}

// The handler is called without the click that precedes it in real use, so the emptying seen here
// is its own work.
TEST_F(Grid, DoubleClickEmptiesTheCell) {
  SetNote(16, kLime, 64, "E4", 1);
  f->a1DblClick(16);
  EXPECT_EQ(cells().Color(16), kCadet);
  EXPECT_EQ(cells().NoteNumber(16), 0);
  EXPECT_EQ(cells().Hint(16), "");
  EXPECT_EQ(cells().Key(16), 1);
  EXPECT_TRUE(f->WriteUndoProj);
  EXPECT_TRUE(f->TimerChanging->Enabled());
}

// The index is not a cell number. 0 to 47 run through track 1 in boxes 1 to 3, 48 to 79 through
// track 3 in boxes 1 and 2, and 80 to 111 through track 4 in boxes 1 and 2. For example 79 is the
// last step of track 3 in box 2: 192 + 32 + 15 = 239. The cases are mostly the ends of these runs;
// from 112 on an index names no cell.
TEST_F(Grid, PendingIndexNamesTheGeneratorsCells) {
  struct Case {
    int index, cell;
  } cases[] = {{0, 0},    {15, 15}, {16, 192},  {47, 399}, {48, 32},
               {79, 239}, {80, 48}, {111, 255}, {112, -1}, {65535, -1}};
  for (const Case& c : cases) {
    f->ClearAllCells();
    f->CellNr = static_cast<uint16_t>(c.index);
    f->MarkCellPending();
    EXPECT_EQ(f->CellNr, c.index);
    // With -1 as the expected cell the right side is false for every n, so no cell at all may turn
    // yellow.
    for (int n = 0; n < song::kCellCount; ++n)
      ASSERT_EQ(cells().Color(n) == kYellow, n == c.cell) << c.index << " " << n;
  }
  SetNote(48, kLime, 67, "G4", 1);
  // Index 80 is cell 48. Marking it twice must leave it yellow, since marking sets the colour and
  // does not toggle it, and the written note survives.
  f->CellNr = 80;
  f->MarkCellPending();
  f->MarkCellPending();
  EXPECT_EQ(cells().Color(48), kYellow);
  EXPECT_EQ(cells().NoteNumber(48), 67);
  EXPECT_EQ(cells().Hint(48), "G4");
  EXPECT_EQ(cells().Key(48), 1);
}

// Only yellow cells of the given track turn empty, in whichever box they stand. The note and hint
// under them stay, unlike with ClearCell.
TEST_F(Grid, PendingResetEmptiesOnlyThatTracksPendingCells) {
  SetNote(16, kYellow, 62, "D4", 0);  // track 2, box 1
  cells().SetColor(17, kLime);
  cells().SetColor(18, kSky);
  cells().SetColor(192 + 31, kYellow);  // track 2, box 2, step 16
  cells().SetColor(0, kYellow);         // track 1
  cells().SetColor(32, kFuchsia);       // track 3
  f->CellNr = 1234;
  f->ResetPendingCellsTr(2);
  f->ResetPendingCellsTr(3);
  EXPECT_EQ(cells().Color(16), kCadet);
  EXPECT_EQ(cells().NoteNumber(16), 62);
  EXPECT_EQ(cells().Hint(16), "D4");
  EXPECT_EQ(cells().Color(192 + 31), kCadet);
  EXPECT_EQ(cells().Color(17), kLime);
  EXPECT_EQ(cells().Color(18), kSky);
  EXPECT_EQ(cells().Color(0), kYellow);
  EXPECT_EQ(cells().Color(32), kFuchsia);
  EXPECT_EQ(f->CellNr, 1234);
}

// Track 9 starts full of hits and must stay full, so the call fills the row and does not invert
// it. Track 5 starts with an empty main row and a full off-beat row; it ends with hits in the main
// row and its off-beat cells emptied.
TEST_F(Grid, TrackToggleFillsTheMainRowWithHits) {
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      cells().SetColor(song::MainCellNr(9, b, s), kAqua);
      cells().SetColor(song::OffBeatCellNr(5, b, s), kFuchsia);
    }
  cells().SetColor(song::OffBeatCellNr(6, 3, 3), kFuchsia);
  cells().SetColor(song::MainCellNr(4, 2, 2), kLime);
  f->ToggleTrackCells(9);
  f->ToggleTrackCells(5);
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      EXPECT_EQ(cells().Color(song::MainCellNr(9, b, s)), kAqua);
      EXPECT_EQ(cells().Color(song::MainCellNr(5, b, s)), kAqua);
      EXPECT_EQ(cells().Color(song::OffBeatCellNr(5, b, s)), kTomato);
    }
  // An off-beat hit of the next track and a note of track 4 show that the fill stays within its
  // own track.
  EXPECT_EQ(cells().Color(song::OffBeatCellNr(6, 3, 3)), kFuchsia);
  EXPECT_EQ(cells().Color(song::MainCellNr(4, 2, 2)), kLime);
  EXPECT_EQ(cells().Color(song::MainCellNr(6, 1, 1)), kCadet);
  EXPECT_EQ(f->CellNr, 2047);
  EXPECT_TRUE(f->CellUsed);
  EXPECT_TRUE(f->ProjChange);
}

}  // namespace
}  // namespace grid_test

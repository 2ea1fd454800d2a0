// Writing a note into the pending cells.
#include <memory>

#include "tests/grid/GridFixture.h"
#include "ui/ComboBox.h"

namespace grid_test {
namespace {

// Adds a key selector for each of the tracks 1 to 4, with index 0 for major and 1 for minor.
// SetCellNote stores that index as the key of the cell it writes.
class NoteEntry : public Grid {
 protected:
  void SetUp() override {
    Grid::SetUp();
    for (int t = 1; t <= 4; ++t) {
      keys[t - 1] = std::make_unique<ui::TComboBox>();
      keys[t - 1]->AddItems({"Major", "Minor"});
      keys[t - 1]->SetItemIndex(0);
      // CBoxKey counts from 1 and only borrows the pointer. The window outlives the test, so
      // TearDown has to empty the table before the selectors are destroyed.
      f->CBoxKey[t] = keys[t - 1].get();
    }
  }
  void TearDown() override { f->CBoxKey.Fill(nullptr); }
  // Runs one note over the cells as the on-screen keyboard does.
  void EnterNote(uint8_t note) {
    f->NoteNr = note;
    // SetCellNote handles just the cell in CellNr, so the loop sets it each time; 1407 is box 8,
    // track 4, step 16.
    for (int n = 0; n <= 1407; ++n) {
      f->CellNr = static_cast<uint16_t>(n);
      f->SetCellNote();
    }
  }
  std::unique_ptr<ui::TComboBox> keys[4];
};

TEST_F(NoteEntry, OneNoteFillsEveryPendingCellWithItsTracksKey) {
  keys[1]->SetItemIndex(1);  // track 2 in minor
  // One or more cells from each melodic track; 16 alone lies in track 2, so it alone gets the
  // minor key.
  const int pending[] = {0, 16, 32 + 5, 48, 1407};
  for (int n : pending) cells().SetColor(n, kYellow);
  cells().SetColor(1, kSky);
  SetNote(17, kLime, 50, "D3", 0);
  cells().SetColor(33, kFuchsia);
  cells().SetColor(64, kYellow);    // drum cells never take a note
  cells().SetColor(1408, kYellow);  // above the last melodic cell
  f->CellUsed = true;
  f->ProjChange = false;

  EnterNote(60);
  for (int n : pending) {
    EXPECT_EQ(cells().Color(n), kLime) << n;
    EXPECT_EQ(cells().NoteNumber(n), 60) << n;
    EXPECT_EQ(cells().Hint(n), "C4") << n;
    EXPECT_EQ(cells().Key(n), n == 16 ? 1 : 0) << n;
  }
  EXPECT_EQ(cells().Color(1), kSky);
  EXPECT_EQ(cells().Hint(1), "");
  EXPECT_EQ(cells().NoteNumber(17), 50);
  EXPECT_EQ(cells().Hint(17), "D3");
  EXPECT_EQ(cells().Color(33), kFuchsia);
  EXPECT_EQ(cells().Color(64), kYellow);
  EXPECT_EQ(cells().Color(1408), kYellow);
  EXPECT_EQ(f->CellNr, 1407);
  EXPECT_TRUE(f->CellUsed);
  // Writing a note does not raise the changed flag by itself.
  EXPECT_FALSE(f->ProjChange);

  EnterNote(72);  // a written note keeps its own
  EXPECT_EQ(cells().NoteNumber(0), 60);
  EXPECT_EQ(cells().Hint(0), "C4");
}

TEST_F(NoteEntry, NamesAndTheNotesThatNoDeviceTakes) {
  // Octaves are note / 12 - 1: 127 gives 9 with remainder 7, hence "G9". Notes below 12 are
  // written without a name, and from 128 on the cell stays pending.
  struct Case {
    int note;
    bool written;
    const char* hint;
  } cases[] = {
      {61, true, "C4# / D4b"}, {12, true, "C0"}, {127, true, "G9"}, {5, true, ""},
      {0, true, ""},           {128, false, ""}, {255, false, ""},
  };
  for (const Case& c : cases) {
    f->ClearAllCells();
    cells().SetColor(48, kYellow);
    f->NoteNr = static_cast<uint8_t>(c.note);
    f->CellNr = 48;
    f->SetCellNote();
    EXPECT_EQ(cells().Color(48), c.written ? kLime : kYellow) << c.note;
    EXPECT_EQ(cells().NoteNumber(48), c.written ? c.note : 0) << c.note;
    EXPECT_EQ(cells().Hint(48), c.hint) << c.note;
  }
}

TEST_F(NoteEntry, MissingKeySelectorReadsAsMajor) {
  f->CBoxKey.Fill(nullptr);
  // Starts as minor, so a 0 afterwards shows that the key was really written.
  cells().SetKey(2, 1);
  cells().SetColor(2, kYellow);
  f->NoteNr = 64;
  f->CellNr = 2;
  f->SetCellNote();
  EXPECT_EQ(cells().Color(2), kLime);
  EXPECT_EQ(cells().Key(2), 0);
}

}  // namespace
}  // namespace grid_test

// The clipboard record alone over a grid of cells: which fields a copy takes from each kind of
// box, and what a paste writes into every kind of box, checked cell by cell over the whole grid.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "clipboard/BoxClip.h"
#include "song/NoteCells.h"

namespace {

using clipboard::TBoxClip;
using clipboard::TBoxKind;

// Seven colours stepped by 5: as 5 and 7 share no factor, cells next to each other never get the
// same one.
constexpr std::array<uint32_t, 7> kColors = {0xFF5F9EA0, 0xFF87CEEB, 0xFFFFFF00, 0xFF00FF00,
                                             0xFFFF00FF, 0xFF00FFFF, 0xFFFF6347};

// Cell numbers written out from the grid's layout.
int Main(int track, int box, int step) {
  // Twelve tracks of 16 steps make 192 cells a box. Track 12, box 8, step 16 is 1344 + 176 + 15 =
  // 1535, the last cell before the off-beats.
  return (box - 1) * 192 + (track - 1) * 16 + (step - 1);
}
int OffBeat(int track, int box, int step) {
  // Only tracks 5 to 8 have off-beat cells, 64 a box; track 8, box 8, step 16 is 2047, the last
  // cell of the grid.
  return 1536 + (box - 1) * 64 + (track - 5) * 16 + (step - 1);
}

struct Cell {
  uint32_t color;
  int32_t note;
  QString hint;
  uint8_t key;
  bool operator==(const Cell&) const = default;
};
using Model = std::array<Cell, 2048>;

// Every cell different from its neighbours; the keys of box `minorBox` of `minorTrack` minor.
Model Pattern(int minorTrack, int minorBox) {
  Model m;
  // Notes wrap at 256, so cell 86 holds 2; the hint carries the full cell number and stays unique.
  for (int n = 0; n < 2048; ++n)
    m[n] = {kColors[(n * 5) % 7], uint8_t(n * 3), QStringLiteral("n%1").arg(n), 0};
  for (int s = 1; s <= 16; ++s) m[Main(minorTrack, minorBox, s)].key = 1;
  return m;
}

std::unique_ptr<song::TNoteCells> Cells(const Model& m) {
  auto cells = std::make_unique<song::TNoteCells>();
  for (int n = 0; n < 2048; ++n) {
    cells->SetColor(n, m[n].color);
    cells->SetNoteNumber(n, m[n].note);
    cells->SetHint(n, m[n].hint);
    cells->SetKey(n, m[n].key);
  }
  return cells;
}

void ExpectGrid(const song::TNoteCells& cells, const Model& want, const std::string& what) {
  for (int n = 0; n < 2048; ++n) {
    const Cell got{cells.Color(n), cells.NoteNumber(n), cells.Hint(n), cells.Key(n)};
    // A fatal assertion leaves this helper at the first wrong cell, so a shifted paste reports one
    // cell and not hundreds. The calling test still goes on.
    ASSERT_EQ(got, want[n]) << what << ", cell " << n;
  }
}

void ExpectSameClip(const TBoxClip& a, const TBoxClip& b) {
  EXPECT_EQ(a.Kind, b.Kind);
  // Steps count from 1 here, so element 0 of the arrays is not compared.
  for (int k = 1; k <= 16; ++k) {
    EXPECT_EQ(a.Clr[k], b.Clr[k]) << k;
    EXPECT_EQ(a.Clr_[k], b.Clr_[k]) << k;
    EXPECT_EQ(a.Note[k], b.Note[k]) << k;
    EXPECT_EQ(a.Hint[k], b.Hint[k]) << k;
  }
}

int Kind(int track) {
  return track <= 4 ? 1 : track <= 8 ? 2 : 3;
}

// Counts from 0, track by track within a box: track 1 of box 1 is 0 and track 12 of box 8 is 95.
uint8_t BoxNr(int track, int box) {
  return uint8_t((box - 1) * 12 + (track - 1));
}

TEST(BoxClip, EveryKindPastesIntoItsOwnKindOnlyAndNothingElseChanges) {
  for (int source = 1; source <= 12; ++source)
    for (int target = 1; target <= 12; ++target) {
      const int sourceBox = source % 8 + 1;
      // Since 3 and 8 share no factor, any eight targets in a row meet all eight boxes. Track 8
      // onto itself lands on box 1 both times, which covers a paste of a box onto itself.
      const int targetBox = (source + 3 * target) % 8 + 1;
      const std::string what = "track " + std::to_string(source) + " box " +
                               std::to_string(sourceBox) + " into track " + std::to_string(target) +
                               " box " + std::to_string(targetBox);
      const Model before = Pattern(source, sourceBox);
      auto cells = Cells(before);
      TBoxClip clip;
      ASSERT_TRUE(clipboard::CopyBoxCells(*cells, BoxNr(source, sourceBox), clip));
      ExpectGrid(*cells, before, what + " (the copy)");
      const TBoxClip copied = clip;

      const bool match = Kind(source) == Kind(target);
      EXPECT_EQ(clipboard::PasteTrBox(clip, target, targetBox, *cells), match) << what;

      // Built from the grid as it was before the paste, so a box pasted onto itself is expected
      // unchanged. A refused paste leaves the whole grid as expected.
      Model want = before;
      if (match)
        for (int s = 1; s <= 16; ++s) {
          const Cell& from = before[Main(source, sourceBox, s)];
          Cell& to = want[Main(target, targetBox, s)];
          // The colour goes over for every kind. The key is left out on purpose: the source box is
          // minor, and the target must keep its own key.
          to.color = from.color;
          if (Kind(target) == 1) {
            to.note = from.note;
            to.hint = from.hint;
          }
          // Off-beat numbers exist for this kind alone, and a match means the source track has
          // them too.
          if (Kind(target) == 2)
            want[OffBeat(target, targetBox, s)].color = before[OffBeat(source, sourceBox, s)].color;
        }
      ExpectGrid(*cells, want, what);
      // Pasting does not use the clipboard up, so one copy can be pasted repeatedly.
      ExpectSameClip(clip, copied);
    }
}

TEST(BoxClip, ACopyTakesTheFieldsOfItsKindAndLeavesTheOthersAsAnEarlierCopyLeftThem) {
  const Model m = Pattern(1, 1);
  auto cells = Cells(m);
  TBoxClip clip;
  ASSERT_TRUE(clipboard::CopyBoxCells(*cells, BoxNr(6, 2), clip));
  EXPECT_EQ(clip.Kind, TBoxKind::Tr5_8);
  ASSERT_TRUE(clipboard::CopyBoxCells(*cells, BoxNr(3, 7), clip));
  EXPECT_EQ(clip.Kind, TBoxKind::Tr1_4);
  ASSERT_TRUE(clipboard::CopyBoxCells(*cells, BoxNr(12, 8), clip));
  EXPECT_EQ(clip.Kind, TBoxKind::Tr9_12);
  for (int s = 1; s <= 16; ++s) {
    // Each of the three copies wrote Clr, so it holds the last one, track 12. Clr_ still comes
    // from track 6, and Note and Hint from track 3.
    EXPECT_EQ(clip.Clr[s], m[Main(12, 8, s)].color) << s;
    EXPECT_EQ(clip.Clr_[s], m[OffBeat(6, 2, s)].color) << s;
    EXPECT_EQ(clip.Note[s], m[Main(3, 7, s)].note) << s;
    EXPECT_EQ(clip.Hint[s], m[Main(3, 7, s)].hint) << s;
  }
  // The stale fields are never pasted: only boxes of tracks 9 to 12 take this clipboard.
  for (int track : {1, 4, 5, 8}) EXPECT_FALSE(clipboard::PasteTrBox(clip, track, 1, *cells));
  ExpectGrid(*cells, m, "refused pastes");
}

TEST(BoxClip, NoBoxNumberAbove95AndNoPasteBeforeTheFirstCopy) {
  const Model m = Pattern(1, 1);
  auto cells = Cells(m);
  TBoxClip clip;
  for (int track = 1; track <= 12; ++track)
    for (int box = 1; box <= 8; ++box)
      EXPECT_FALSE(clipboard::PasteTrBox(clip, track, box, *cells));
  ExpectGrid(*cells, m, "pastes of an empty clipboard");

  ASSERT_TRUE(clipboard::CopyBoxCells(*cells, BoxNr(2, 1), clip));
  const TBoxClip held = clip;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int nr = 96; nr <= 255; ++nr)
    EXPECT_FALSE(clipboard::CopyBoxCells(*cells, uint8_t(nr), clip));
  ExpectSameClip(clip, held);
  // The clipboard holds a box of track 2, which track 1 would take, so only the box number can
  // cause the refusal.
  for (int box : {0, 9}) EXPECT_FALSE(clipboard::PasteTrBox(clip, 1, box, *cells));
  for (int track : {0, 13}) EXPECT_FALSE(clipboard::PasteTrBox(clip, track, 1, *cells));
  ExpectGrid(*cells, m, "out of range");
}

}  // namespace

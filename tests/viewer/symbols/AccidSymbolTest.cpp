/*
 * Checks accidental signs in three respects: how wide they are, how far they reach above and below
 * the staff, and whether the drawn ink keeps to those numbers. The sizes follow the note size in
 * the shared vars, so it is set before the signs that depend on it are built. The first two tests
 * compare plain numbers; the last two render at four times the size and measure the ink, scaled
 * back to staff units.
 */
#include <gtest/gtest.h>

#include "tests/viewer/symbols/ImageCompare.h"
#include "tests/viewer/symbols/SymbolsFixture.h"
#include "viewer/symbols/KeySignature.h"

namespace clefwarden {
namespace {

using namespace testing_images;
using AccidSymbolTest = SymbolsFixture;

// The minimum width comes from the note height, 9 for 6 and 12 for 8, and setting a width leaves
// it alone. A sign has no time of its own and reports -1.
TEST_F(AccidSymbolTest, WidthAndTime) {
  for (const bool large : {false, true}) {
    vars->SetNoteSize(large);
    TAccidSymbol sign(TAccid::Flat, {LetterB, 5}, TClef::Treble);
    const int expected = large ? 12 : 9;  // 3 * NH / 2
    EXPECT_EQ(sign.MinWidth(), expected);
    EXPECT_EQ(sign.Width(), expected);
    EXPECT_EQ(sign.StartTime(), -1);
    sign.SetWidth(20);
    EXPECT_EQ(sign.Width(), 20);
    EXPECT_EQ(sign.MinWidth(), expected);
  }
}

// One step on the staff moves an extent by NH/2 = 3: the sharp on the top line rises 9 above it,
// the natural one step lower rises 6. An extent that would end inside the staff is 0. Octave
// numbers change between G and B, so B5 is the middle line and G4 lies below it.
TEST_F(AccidSymbolTest, ExtentsAboveAndBelowTheStaff) {
  struct Case {
    TAccid accid;
    TWhiteNote note;
    TClef clef;
    int above, below;  // with small notes, NH 6
  };
  const Case cases[] = {
      {TAccid::Sharp, {LetterF, 5}, TClef::Treble, 9, 0},  // top line: NH/2 + NH
      {TAccid::Flat, {LetterB, 5}, TClef::Treble, 0, 0},   // middle line
      {TAccid::Flat, {LetterG, 5}, TClef::Treble, 15, 0},
      {TAccid::Natural, {LetterE, 5}, TClef::Treble, 6, 0},
      {TAccid::Sharp, {LetterF, 4}, TClef::Treble, 0, 12},
      {TAccid::Flat, {LetterG, 4}, TClef::Treble, 0, 3},
      {TAccid::Sharp, {LetterG, 3}, TClef::Bass, 6, 0},
      {TAccid::Flat, {LetterG, 2}, TClef::Bass, 0, 9},  // bottom line of the bass staff
  };
  for (const Case& c : cases) {
    const TAccidSymbol sign(c.accid, c.note, c.clef);
    EXPECT_EQ(sign.AboveStaff(), c.above) << WhiteNoteName(c.note);
    EXPECT_EQ(sign.BelowStaff(), c.below) << WhiteNoteName(c.note);
  }
  vars->SetNoteSize(true);
  EXPECT_EQ(TAccidSymbol(TAccid::Sharp, {LetterF, 5}, TClef::Treble).AboveStaff(), 4 + 8);
}

// Every sign of every key, and a natural in each of those places, draws inside its width and
// within the extents it reports, and centred on its line or space.
TEST_F(AccidSymbolTest, DrawnSignsStayWithinTheirExtents) {
  constexpr double Zoom = 4;
  constexpr int Ytop = 30;
  for (const bool large : {false, true}) {
    vars->SetNoteSize(large);
    const int NH = vars->Note_Height();
    for (int s = 0; s < 12; ++s) {
      const TKeySignature key(s);
      for (const TClef clef : {TClef::Treble, TClef::Bass}) {
        for (const TAccidSymbol* keySign : key.GetSymbols(clef)) {
          for (const TAccid accid : {keySign->Accid(), TAccid::Natural}) {
            const TAccidSymbol sign(accid, keySign->Note(), clef);
            const QImage image = Render(sign.Width(), 100, Zoom,
                                        [&](TGraphics& g, TPen& pen) { sign.Draw(g, pen, Ytop); });
            const QRectF ink = InkBounds(image, Zoom);
            const std::string where = WhiteNoteName(sign.Note()) + (large ? " large" : " small");
            // An empty rectangle could pass the bounds below, so ink must be present before they
            // mean anything.
            ASSERT_FALSE(ink.isEmpty()) << where;
            EXPECT_GE(ink.left(), 0) << where;
            EXPECT_LE(ink.right(), sign.Width()) << where;
            EXPECT_GE(ink.top(), StaffLineY(Ytop, 0) - sign.AboveStaff() - 1) << where;
            EXPECT_LE(ink.bottom(), StaffLineY(Ytop, 4) + sign.BelowStaff() + 1) << where;
            // The head of the note the sign stands for is centred NH/2 below its top edge.
            const double centre = WhiteNoteY(clef, sign.Note(), Ytop) + NH / 2.0;
            // A flat has its round part at the bottom and a tall stroke above it, so its centre is
            // taken half a note height above the lowest ink. The other signs are centred as a
            // whole.
            const double inkCentre =
                accid == TAccid::Flat ? ink.bottom() - NH / 2.0 : ink.center().y();
            EXPECT_NEAR(inkCentre, centre, NH / 2.0) << where;
          }
        }
      }
    }
  }
}

TEST_F(AccidSymbolTest, AWiderSignIsDrawnRightAligned) {
  constexpr double Zoom = 4;
  TAccidSymbol sign(TAccid::Sharp, {LetterC, 5}, TClef::Treble);
  const auto draw = [&sign](TGraphics& g, TPen& pen) {
    sign.Draw(g, pen, 20);
    g.DrawLine(pen, 0, 0, 1, 0);  // the translation is undone afterwards
  };
  const QImage narrow = Render(30, 60, Zoom, draw);
  // The extra 7 units go to the left of the sign, so its ink must move right by exactly 7.
  sign.SetWidth(sign.MinWidth() + 7);
  const QImage wide = Render(30, 60, Zoom, draw);
  // Skips the top 8 pixel rows, two units at zoom 4, so that the test line drawn at y 0 does not
  // count as part of the sign.
  QImage narrowSign = narrow.copy(0, 8, narrow.width(), narrow.height() - 8);
  QImage wideSign = wide.copy(0, 8, wide.width(), wide.height() - 8);
  EXPECT_DOUBLE_EQ(InkBounds(wideSign, Zoom).left() - InkBounds(narrowSign, Zoom).left(), 7.0);
  EXPECT_EQ(InkBounds(narrow.copy(0, 0, narrow.width(), 4), Zoom),
            InkBounds(wide.copy(0, 0, wide.width(), 4), Zoom));
}

}  // namespace
}  // namespace clefwarden

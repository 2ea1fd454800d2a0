/*
 * Checks note stems in two ways: by the numbers a stem reports and by the ink it leaves on a
 * rendered image. Notes, duration, direction and overlap give a stem its end, side and x; a pair
 * or receiver mark then makes it part of a beam. Pixel results also depend on the note size in the
 * fixture's shared vars, which is not passed to the stem. They assume small notes, 3 pixels a
 * step, unless a test switches the size.
 */
#include <gtest/gtest.h>

#include "tests/viewer/symbols/ImageCompare.h"
#include "tests/viewer/symbols/SymbolsFixture.h"
#include "viewer/symbols/Stem.h"

namespace clefwarden {
namespace {

using namespace testing_images;
using StemTest = SymbolsFixture;
using D = TNoteDuration;

constexpr TWhiteNote E5{LetterE, 5}, C4{LetterC, 4};

// A stem is 6 white steps long for quarters and eighths, 8 for sixteenths and 10 for
// thirty-seconds, so from E5 it reaches D6, F6 or A7. The length counts from the outer note on the
// stem's side, and a direction that is neither up nor down gives A0.
TEST_F(StemTest, EndLiesSixStepsOutAndFurtherForShortNotes) {
  struct Case {
    TWhiteNote bottom, top;
    D duration;
    int direction;
    TWhiteNote end;
  };
  const Case cases[] = {
      {E5, E5, D::Eighth, StemUp, {LetterD, 6}},
      {E5, E5, D::Sixteenth, StemUp, {LetterF, 6}},
      {E5, E5, D::ThirtySecond, StemUp, {LetterA, 7}},
      {C4, E5, D::Quarter, StemUp, {LetterD, 6}},   // from the top note
      {C4, E5, D::Eighth, StemDown, {LetterD, 3}},  // from the bottom note
      {C4, E5, D::Sixteenth, StemDown, {LetterB, 3}},
      {C4, E5, D::ThirtySecond, StemDown, {LetterG, 2}},
      {{LetterB, 0}, E5, D::Quarter, StemDown, {LetterA, 0}},  // nothing below A of octave 0
      {C4, E5, D::Eighth, 0, {LetterA, 0}},
      {C4, E5, D::Eighth, 3, {LetterA, 0}},
  };
  for (const Case& c : cases) {
    const TStem stem(c.bottom, c.top, c.duration, c.direction, false);
    EXPECT_EQ(WhiteNoteName(stem.End()), WhiteNoteName(c.end))
        << int(c.duration) << " direction " << c.direction;
    EXPECT_EQ(stem.End(), stem.CalculateEnd());
  }
}

TEST_F(StemTest, SideAndX) {
  struct Case {
    int direction;
    bool overlap;
    int side;
    int xSmall, xLarge;  // LS/4 + 1 on the left, LS/4 + NW on the right
  };
  // Overlap puts a down stem on the right, where an up stem already is. LS/4 is 1 in both sizes,
  // so the right x is 1 + 7 = 8 for small notes and 1 + 10 = 11 for large ones.
  const Case cases[] = {
      {StemUp, false, StemRightSide, 8, 11},
      {StemUp, true, StemRightSide, 8, 11},
      {StemDown, true, StemRightSide, 8, 11},
      {StemDown, false, StemLeftSide, 2, 2},
  };
  for (const Case& c : cases) {
    const TStem stem(C4, E5, D::Quarter, c.direction, c.overlap);
    EXPECT_EQ(stem.Side(), c.side) << c.direction << c.overlap;
    EXPECT_EQ(stem.StemX(), c.xSmall) << c.direction << c.overlap;
    // The existing stem follows the switch, so x is worked out at the call. The size goes back for
    // the next case.
    vars->SetNoteSize(true);
    EXPECT_EQ(stem.StemX(), c.xLarge) << c.direction << c.overlap;
    vars->SetNoteSize(false);
  }
}

// Both setters drop an end set by hand and derive it from the notes again, so a beam has to line
// up its ends after the direction is settled.
TEST_F(StemTest, ChangingDirectionRecomputesSideAndEnd) {
  TStem stem(C4, E5, D::Eighth, StemDown, false);
  stem.SetEnd({LetterG, 6});  // as a beam would line it up
  stem.ChangeDirection(StemUp);
  EXPECT_EQ(stem.Direction(), StemUp);
  EXPECT_EQ(stem.Side(), StemRightSide);
  EXPECT_EQ(stem.End(), (TWhiteNote{LetterD, 6}));
  stem.SetEnd({LetterG, 6});
  stem.SetDirection(StemDown);
  EXPECT_EQ(stem.Side(), StemLeftSide);
  EXPECT_EQ(stem.End(), (TWhiteNote{LetterD, 3}));
}

// The first stem keeps a pointer to the last and the width between them; the last is just marked
// as receiver. Either mark is enough for isBeam.
TEST_F(StemTest, PairAndReceiverMakeABeam) {
  TStem first(C4, C4, D::Eighth, StemUp, false);
  TStem last(C4, C4, D::Eighth, StemUp, false);
  EXPECT_FALSE(first.isBeam());
  EXPECT_EQ(first.Pair(), nullptr);
  first.SetPair(&last, 30);
  EXPECT_TRUE(first.isBeam());
  EXPECT_EQ(first.Pair(), &last);
  EXPECT_EQ(first.WidthToPair(), 30);
  last.SetReceiver(true);
  EXPECT_TRUE(last.isBeam());
  EXPECT_TRUE(last.Receiver());
}

TEST_F(StemTest, FlagsByDuration) {
  const std::pair<D, int> cases[] = {
      {D::ThirtySecond, 3}, {D::Sixteenth, 2}, {D::Triplet, 1},       {D::Eighth, 1},
      {D::DottedEighth, 1}, {D::Quarter, 0},   {D::DottedQuarter, 0}, {D::Half, 0},
      {D::DottedHalf, 0},   {D::Whole, 0},
  };
  for (const auto& [duration, flags] : cases)
    EXPECT_EQ(TStem(C4, C4, duration, StemUp, false).FlagCount(), flags) << int(duration);
}

// Beam lines, ytop 40 on a treble staff, small notes (NH 6): y(w) = 40 + steps below E5 * 3.
TEST_F(StemTest, BeamLines) {
  constexpr int Ytop = 40;
  const TWhiteNote top = StaffTopNote(TClef::Treble);
  struct Case {
    const char* name;
    D first, last;
    int direction;
    TWhiteNote firstEnd, lastEnd;
    int spacing;
    std::vector<QLineF> lines;
  };
  const Case cases[] = {
      {"eighths up",
       D::Eighth,
       D::Eighth,
       StemUp,
       {LetterD, 6},
       {LetterF, 6},
       40,
       {{8, 22, 48, 16}}},
      {"sixteenths up, the second line one head lower",
       D::Sixteenth,
       D::Sixteenth,
       StemUp,
       {LetterD, 6},
       {LetterD, 6},
       40,
       {{8, 22, 48, 22}, {8, 28, 48, 28}}},
      {"thirty-seconds down, lines from the ends' bottom edges upwards",
       D::ThirtySecond,
       D::ThirtySecond,
       StemDown,
       {LetterD, 3},
       {LetterD, 3},
       30,
       {{2, 91, 32, 91}, {2, 85, 32, 85}, {2, 79, 32, 79}}},
      // The partial line's y is 25 - 6 * 3 / 36 = 24.5 at x = 44 - 6, rounded to even: 24.
      {"dotted eighth and sixteenth",
       D::DottedEighth,
       D::Sixteenth,
       StemUp,
       {LetterF, 6},
       {LetterE, 6},
       36,
       {{8, 16, 44, 19}, {38, 24, 44, 25}}},
      {"quarters have none", D::Quarter, D::Quarter, StemUp, {LetterD, 6}, {LetterD, 6}, 40, {}},
  };
  for (const Case& c : cases) {
    TStem first(C4, C4, c.first, c.direction, false);
    TStem last(C4, C4, c.last, c.direction, false);
    // Ends replace those the constructor worked out. D6 is 6 steps above E5, so y is 40 - 18 = 22;
    // D3 is 15 below, so y is 85, and 91 at its bottom edge.
    first.SetEnd(c.firstEnd);
    last.SetEnd(c.lastEnd);
    first.SetPair(&last, c.spacing);
    EXPECT_EQ(first.BeamLines(Ytop, top), c.lines) << c.name;
    // The stem without a pair yields nothing, so the beam is not drawn twice.
    EXPECT_TRUE(last.BeamLines(Ytop, top).empty()) << c.name;
  }
  const TStem alone(C4, C4, D::Eighth, StemUp, false);
  EXPECT_TRUE(alone.BeamLines(Ytop, top).empty());
}

QImage RenderStem(const TStem& stem) {
  return Render(40, 120, 4, [&](TGraphics& g, TPen& pen) {
    stem.Draw(g, pen, 50, StaffTopNote(TClef::Treble));
  });
}

// What a stem draws, told apart by the ink: a flag reaches right of the line.
TEST_F(StemTest, DrawnLineFlagsAndReceivers) {
  const TWhiteNote G4{LetterG, 4};
  const TStem quarter(G4, G4, D::Quarter, StemUp, false);
  const TStem eighth(G4, G4, D::Eighth, StemUp, false);
  const TStem triplet(G4, G4, D::Triplet, StemUp, false);
  const TStem sixteenth(G4, G4, D::Sixteenth, StemUp, false);
  TStem receiver(G4, G4, D::Eighth, StemUp, false);
  receiver.SetReceiver(true);

  // Both ends follow from G4, 5 steps below E5: the line runs from F5 at 50 - 3 = 47 down to 50 +
  // 15 + 1 = 66.
  const QRectF line = InkBounds(RenderStem(quarter), 4);
  const int x = quarter.StemX();
  EXPECT_NEAR(line.center().x(), x, 0.5);
  EXPECT_LE(line.width(), 1.5);
  // From a quarter head below the head's top edge up to the end.
  EXPECT_NEAR(line.top(), 50 + WhiteNoteDistance(StaffTopNote(TClef::Treble), eighth.End()) * 3,
              0.5);
  EXPECT_NEAR(line.bottom(), 50 + WhiteNoteDistance(StaffTopNote(TClef::Treble), G4) * 3 + 1, 0.5);

  const QRectF flagged = InkBounds(RenderStem(eighth), 4);
  EXPECT_GT(flagged.right(), x + 5);  // the flag bulges out by up to 2 LS
  // A triplet has the single flag of an eighth; a receiver has none, since the beam takes its
  // place.
  EXPECT_EQ(RenderStem(triplet), RenderStem(eighth));
  EXPECT_NE(RenderStem(sixteenth), RenderStem(eighth));
  EXPECT_EQ(RenderStem(receiver), RenderStem(quarter));

  const TStem whole(G4, G4, D::Whole, StemUp, false);
  EXPECT_TRUE(InkBounds(RenderStem(whole), 4).isEmpty());
}

TEST_F(StemTest, DownStemStartsInsideTheHeadByItsSide) {
  constexpr int Ytop = 50;
  const TWhiteNote C6{LetterC, 6};
  const int ytopnote = Ytop + WhiteNoteDistance(StaffTopNote(TClef::Treble), C6) * 3;
  for (const bool overlap : {false, true}) {
    const TStem stem(C6, C6, D::Quarter, StemDown, overlap);
    // C6 is 5 steps above E5, so its head starts at 35 and the stem at 40 on the left or 38 on the
    // right.
    const QRectF ink = InkBounds(RenderStem(stem), 4);
    // NH - NH/4 below the head's top on the left, NH - NH/2 on the right.
    EXPECT_NEAR(ink.top(), ytopnote + (overlap ? 3 : 5), 0.5) << overlap;
    // The stem ends at D5, one step below E5: 50 + 3 + 6 = 59.
    const int yend = Ytop + WhiteNoteDistance(StaffTopNote(TClef::Treble), stem.End()) * 3 + 6;
    EXPECT_NEAR(ink.bottom(), yend, 0.5) << overlap;
  }
}

}  // namespace
}  // namespace clefwarden

/*
 * Pins down the arithmetic on white notes that stems and staffs build on: moving by steps,
 * converting to and from MIDI numbers, measuring distances and comparing, with octaves that change
 * at A.
 */
#include <gtest/gtest.h>

#include "viewer/symbols/WhiteNote.h"

namespace clefwarden {
namespace {

TEST(WhiteNote, ShiftMovesByWhiteKeysAndStopsAtTheBottom) {
  EXPECT_EQ(WhiteNoteShift({LetterA, 0}, -3), (TWhiteNote{LetterA, 0}));
  EXPECT_EQ(WhiteNoteShift({LetterG, 4}, 1), (TWhiteNote{LetterA, 5}));
  EXPECT_EQ(WhiteNoteShift({LetterA, 5}, -1), (TWhiteNote{LetterG, 4}));
  EXPECT_EQ(WhiteNoteShift({LetterC, 4}, 14), (TWhiteNote{LetterC, 6}));
}

// A4 is 57 and lies below C4 at 60. The notescale counts half steps up from A, so 60 gives 3 and
// 69 gives 0.
TEST(WhiteNote, NumbersCountOctavesFromA) {
  EXPECT_EQ(WhiteNoteToNumber({LetterC, 4}), 60);
  EXPECT_EQ(WhiteNoteToNumber({LetterA, 4}), 57);
  EXPECT_EQ(WhiteNoteToNumber({LetterB, 5}), 71);
  EXPECT_EQ(NumberToNotescale(60), 3);
  EXPECT_EQ(NumberToNotescale(69), 0);
  EXPECT_EQ(NumberToNotescale(-4), 11);  // below note 0 still names a pitch class
  EXPECT_EQ(NotescaleToNumber(3, 4), 60);
}

TEST(WhiteNote, StaffNotesAreTheOuterSpaces) {
  EXPECT_EQ(WhiteNoteToNumber(StaffTopNote(TClef::Treble)), 76);
  EXPECT_EQ(WhiteNoteToNumber(StaffBottomNote(TClef::Treble)), 65);
  EXPECT_EQ(WhiteNoteToNumber(StaffTopNote(TClef::Bass)), 55);
  EXPECT_EQ(WhiteNoteToNumber(StaffBottomNote(TClef::Bass)), 45);
}

// The distance is the first note minus the second in white steps, so swapping them flips the sign.
TEST(WhiteNote, DistanceAndComparison) {
  const TWhiteNote c4{LetterC, 4}, b4{LetterB, 4}, a5{LetterA, 5};
  EXPECT_EQ(WhiteNoteDistance(a5, b4), 6);
  EXPECT_EQ(WhiteNoteDistance(c4, b4), 1);  // B4 is the B below middle C
  EXPECT_EQ(WhiteNoteDistance(b4, a5), -6);
  EXPECT_EQ(HigherWhiteNote(a5, c4), a5);
  EXPECT_EQ(HigherWhiteNote(c4, a5), a5);
  EXPECT_EQ(LowerWhiteNote(a5, c4), c4);
  EXPECT_EQ(WhiteNoteName(c4), "C4");
  EXPECT_EQ(WhiteNoteName({LetterG, 10}), "G10");
}

// Counted from A, the black keys fall at 1, 4, 6, 9 and 11.
TEST(WhiteNote, BlackKeys) {
  for (int s = 0; s < 12; ++s)
    EXPECT_EQ(IsBlackKeyNotescale(s), s == 1 || s == 4 || s == 6 || s == 9 || s == 11) << s;
}

}  // namespace
}  // namespace clefwarden

/*
 * Checks how chords are joined by a beam: first whether a run may be beamed at all, then what
 * joining does to the stems. CanCreateBeam judges the run by its length, note values, place in the
 * measure and stems; CreateBeam then changes the chords' own stems, setting direction, ends and
 * the link from the first stem to the last. Because of that lasting change, the tests build a new
 * run for each case. The last tests look at the lines drawn for a beam and at a stem changed after
 * beaming.
 */
#include <gtest/gtest.h>

#include "tests/viewer/symbols/ChordTestSupport.h"
#include "tests/viewer/symbols/SymbolsFixture.h"

namespace clefwarden {
namespace {

using namespace chord_testing;
using ChordBeamTest = SymbolsFixture;

// Lengths in pulses with 96 to a quarter: an eighth is 48, a sixteenth 24, a triplet 32, a dotted
// eighth 72 and a thirty-second 12.
constexpr int E = 48, S = 24, T = 32, DE = 72, TS = 12;

// A run of chords on a treble staff in C major, each chord given by its note numbers, all of
// one length, starting one after the other from `start`.
struct ChordRun {
  // Owns the chords, while the raw pointers beside it are what the beam functions take. Growing
  // this vector moves the owners, not the chords, so the pointers hold for as long as the run
  // lives.
  std::vector<std::unique_ptr<TChordSymbol>> owned;
  std::vector<TChordSymbol*> chords;
  TKeySignature key{0, 0};

  ChordRun(const std::vector<std::vector<N>>& chordNotes, const TTimeSignature& time) {
    for (const auto& notes : chordNotes) {
      owned.push_back(MakeChord(notes, key, time));
      chords.push_back(owned.back().get());
    }
  }
  // Follows the stem without a check, so it is meant for chords that have one.
  TStem& StemOf(size_t i) { return *chords[i]->Stem(); }
};

// Chords of the single note `number`, `length` pulses each, from `start` on.
std::vector<std::vector<N>> Evenly(std::vector<int> numbers, int start, int length) {
  // Each chord starts where the last one ends: Evenly({64, 67}, 0, 48) gives 64 at 0 and 67 at 48.
  std::vector<std::vector<N>> result;
  for (const int n : numbers) {
    result.push_back({{n, start, length}});
    start += length;
  }
  return result;
}

std::vector<std::vector<N>> Same(int count, int number, int start, int length) {
  // The parentheses matter: they make count copies of number, where braces would make a list of
  // the two values.
  return Evenly(std::vector<int>(count, number), start, length);
}

TEST_F(ChordBeamTest, WhichRunsMayBeBeamed) {
  const TTimeSignature t44(4, 4, Q, 500000), t34(3, 4, Q, 500000), t38(3, 8, Q, 500000),
      t68(6, 8, Q, 500000), t64(6, 4, Q, 500000), t128(12, 8, Q, 500000), t24(2, 4, Q, 500000);
  struct Case {
    const char* name;
    // A reference to one of the signatures above, which therefore have to outlive the cases.
    const TTimeSignature& time;
    std::vector<std::vector<N>> chords;
    bool startQuarter;
    bool expected;
  };
  // With startQuarter the first chord must lie near a beat: 16 pulses late passes, 48 fails, and
  // in 6/8 the beat is 144 pulses long. Four eighths in 4/4 need a half-measure, so 192 passes and
  // 96 fails. Stem ends may lie 10 steps apart but not 11: with up stems, 60 to 77 is C up to F,
  // 10 steps, and 79 is one more.
  const Case cases[] = {
      {"two eighths on the beat", t44, Same(2, 67, 0, E), true, true},
      {"two eighths q/6 after the beat", t44, Same(2, 67, 16, E), true, true},
      {"two eighths 48 pulses after the beat", t44, Same(2, 67, Q + E, E), true, false},
      {"the same without startQuarter", t44, Same(2, 67, Q + E, E), false, true},
      {"two eighths across a bar line", t44, Same(2, 67, 4 * Q - E, E), false, false},
      {"four sixteenths in 3/4", t34, Same(4, 67, 0, S), false, true},
      {"four sixteenths in 3/4 off the beat", t34, Same(4, 67, E, S), false, false},
      {"four eighths in 3/4", t34, Same(4, 67, 0, E), false, false},
      {"four eighths in 3/8", t38, Same(4, 67, 0, E), false, false},
      {"four sixteenths in 3/8", t38, Same(4, 67, 0, S), false, false},
      {"four eighths in 4/4 on a half", t44, Same(4, 67, 2 * Q, E), false, true},
      {"four eighths in 4/4 on the second beat", t44, Same(4, 67, Q, E), false, false},
      {"four eighths in 2/4", t24, Same(4, 67, 0, E), false, true},
      {"four thirty-seconds on half a beat", t44, Same(4, 67, E, TS), false, true},
      {"four thirty-seconds a sixteenth late", t44, Same(4, 67, S, TS), false, false},
      {"six eighths in 3/4", t34, Same(6, 67, 0, E), false, true},
      {"six eighths in 6/8", t68, Same(6, 67, 0, E), false, false},
      {"three eighths in 6/8 on a beat", t68, Same(3, 67, 3 * E, E), true, true},
      {"three eighths in 6/8 off the beat", t68, Same(3, 67, E, E), true, false},
      {"two eighths over a beat of 6/8", t68, Same(2, 67, 2 * E, E), false, false},
      {"two eighths within a beat of 6/8", t68, Same(2, 67, E, E), false, true},
      {"six eighths in 6/4", t64, Same(6, 67, 0, E), false, true},
      {"six eighths in 6/4 on its second half", t64, Same(6, 67, 3 * Q, E), false, true},
      {"six eighths in 6/4 on the second beat", t64, Same(6, 67, Q, E), false, false},
      {"six eighths in 4/4", t44, Same(6, 67, 0, E), false, false},
      {"six sixteenths in 3/4", t34, Same(6, 67, 0, S), false, false},
      {"three triplets on the beat", t44, Same(3, 67, Q, T), false, true},
      {"three triplets off the beat", t44, Same(3, 67, E, T), false, false},
      {"three eighths in 4/4", t44, Same(3, 67, 0, E), false, false},
      {"three eighths in 12/8", t128, Same(3, 67, 0, E), false, true},
      {"three eighths in 12/8 on the second beat", t128, Same(3, 67, 3 * E, E), false, true},
      {"three eighths in 12/8 off the beat", t128, Same(3, 67, Q, E), false, false},
      {"a dotted eighth and a sixteenth", t44, {{{67, 0, DE}}, {{67, DE, S}}}, true, true},
      {"a dotted eighth and an eighth", t44, {{{67, 0, DE}}, {{67, DE, E}}}, false, false},
      {"a sixteenth and a dotted eighth", t44, {{{67, 0, S}}, {{67, S, DE}}}, false, false},
      {"an eighth and a sixteenth", t44, {{{67, 0, E}}, {{67, E, S}}}, false, false},
      {"quarters", t44, Same(2, 67, 0, Q), false, false},
      {"an eighth then a whole note", t44, {{{67, 0, E}}, {{67, E, 4 * Q}}}, false, false},
      {"one chord", t44, Same(1, 67, 0, E), false, false},
      {"five sixteenths", t44, Same(5, 67, 0, S), false, false},
      {"eight sixteenths", t44, Same(8, 67, 0, S), false, false},
      {"up stems 10 steps apart", t44, {{{60, 0, E}, {77, 0, E}}, {{60, E, E}}}, false, true},
      {"up stems 11 steps apart", t44, {{{60, 0, E}, {79, 0, E}}, {{60, E, E}}}, false, false},
      {"down stems 11 steps apart", t44, {{{93, 0, E}}, {{74, E, E}, {96, E, E}}}, false, false},
      {"down stems 10 steps apart", t44, {{{93, 0, E}}, {{76, E, E}, {96, E, E}}}, false, true},
      {"two-stem chords agreeing",
       t44,
       {{{60, 0, E}, {67, 0, Q}}, {{60, E, E}, {67, E, Q}}},
       false,
       true},
      {"two-stem chords disagreeing",
       t44,
       {{{60, 0, E}, {67, 0, Q}}, {{60, E, Q}, {67, E, E}}},
       false,
       false},
  };
  for (const Case& c : cases) {
    ChordRun run(c.chords, c.time);
    EXPECT_EQ(TChordSymbol::CanCreateBeam(run.chords, c.time, c.startQuarter), c.expected)
        << c.name;
  }
}

TEST_F(ChordBeamTest, AChordOfABeamIsNotBeamedAgain) {
  const TTimeSignature& time = FourFour();
  ChordRun run(Same(4, 67, 0, E), time);
  ASSERT_TRUE(TChordSymbol::CanCreateBeam({run.chords[0], run.chords[1]}, time, true));
  TChordSymbol::CreateBeam({run.chords[0], run.chords[1]}, 20);
  EXPECT_FALSE(TChordSymbol::CanCreateBeam({run.chords[0], run.chords[1]}, time, true));
  // One chord already in a beam is enough for a refusal. Passing false rules out the beat as the
  // reason, since this pair starts 48 pulses after one.
  EXPECT_FALSE(TChordSymbol::CanCreateBeam({run.chords[1], run.chords[2]}, time, false));
  EXPECT_TRUE(TChordSymbol::CanCreateBeam({run.chords[2], run.chords[3]}, time, true));
}

// The expected ends start from a plain stem of six steps, which for 64 upwards is D5 and for 67 is
// F5. In a pair the inner end moves half the distance, so D5 becomes E5. An odd distance is
// rounded down: 72 and 67 end at B6 and F5, three steps apart, so F5 moves one step to G5. In
// longer runs the slant is capped at two steps: 60, 60, 65 give C5, D5, E5 although the first stem
// alone would end at B5.
TEST_F(ChordBeamTest, CreateBeamLinesUpTheEnds) {
  const TTimeSignature& time = FourFour();
  struct Case {
    const char* name;
    std::vector<std::vector<N>> chords;
    int direction;
    std::vector<const char*> ends;
  };
  const Case cases[] = {
      // Two chords: the end further in moves half the way.
      {"up, first lower", Evenly({64, 67}, 0, E), StemUp, {"E5", "F5"}},
      {"up, first higher", Evenly({67, 64}, 0, E), StemUp, {"F5", "E5"}},
      {"down, first higher", Evenly({84, 79}, 0, E), StemDown, {"C5", "A5"}},
      {"down, first lower", Evenly({79, 84}, 0, E), StemDown, {"A5", "C5"}},
      {"a down and an up stem turn up", Evenly({72, 67}, 0, E), StemUp, {"B6", "G5"}},
      {"dotted eighth: 2 steps further out", {{{67, 0, DE}}, {{67, DE, S}}}, StemUp, {"A6", "A6"}},
      {"a two-stem chord gives the direction",
       {{{60, 0, E}, {67, 0, Q}}, {{67, E, E}}},
       StemDown,
       {"D3", "F3"}},
      // Three or more: toward the outermost end, slanting by at most two steps.
      {"up, highest first",
       {{{60, 0, T}, {77, 0, T}}, {{60, T, T}, {74, T, T}}, {{60, 2 * T, T}}},
       StemUp,
       {"E6", "D6", "C6"}},
      {"up, highest last", Evenly({60, 60, 65}, 0, T), StemUp, {"C5", "D5", "E5"}},
      {"up, highest in the middle", Evenly({60, 62, 60}, 0, T), StemUp, {"C5", "C5", "C5"}},
      {"up, highest first but near the last",
       Evenly({62, 60, 60}, 0, T),
       StemUp,
       {"C5", "C5", "C5"}},
      {"down, lowest first", Evenly({84, 86, 89}, 0, T), StemDown, {"D5", "E5", "F5"}},
      {"down, lowest last", Evenly({89, 86, 84}, 0, T), StemDown, {"F5", "E5", "D5"}},
      {"down, lowest in the middle", Evenly({86, 84, 86}, 0, T), StemDown, {"D5", "D5", "D5"}},
      {"four: the inner chords take the second's end",
       {{{60, 0, S}, {77, 0, S}}, {{60, S, S}}, {{60, 2 * S, S}}, {{60, 3 * S, S}}},
       StemUp,
       {"G6", "F6", "F6", "E6"}},
      {"six chords",
       Evenly({89, 86, 84, 84, 84, 84}, 0, E),
       StemDown,
       {"F5", "E5", "E5", "E5", "E5", "D5"}},
  };
  for (const Case& c : cases) {
    ChordRun run(c.chords, time);
    TChordSymbol::CreateBeam(run.chords, 25);
    ASSERT_EQ(run.chords.size(), c.ends.size()) << c.name;
    for (size_t i = 0; i < run.chords.size(); ++i) {
      EXPECT_EQ(run.StemOf(i).Direction(), c.direction) << c.name << " chord " << i;
      EXPECT_EQ(WhiteNoteName(run.StemOf(i).End()), c.ends[i]) << c.name << " chord " << i;
    }
    // The first stem alone carries the beam: it points to the last stem and knows the width to it.
    // The others are marked as receivers and have no pair, so the inner stems hold no link either.
    EXPECT_EQ(run.StemOf(0).Pair(), &run.StemOf(run.chords.size() - 1)) << c.name;
    EXPECT_EQ(run.StemOf(0).WidthToPair(), 25) << c.name;
    EXPECT_FALSE(run.StemOf(0).Receiver()) << c.name;
    for (size_t i = 1; i < run.chords.size(); ++i) {
      EXPECT_TRUE(run.StemOf(i).Receiver()) << c.name << " chord " << i;
      EXPECT_EQ(run.StemOf(i).Pair(), nullptr) << c.name << " chord " << i;
    }
  }
}

TEST_F(ChordBeamTest, DottedEighthPairGetsAPartialSecondLine) {
  ChordRun run({{{67, 0, DE}}, {{67, DE, S}}}, FourFour());
  ASSERT_TRUE(TChordSymbol::CanCreateBeam(run.chords, FourFour(), true));
  TChordSymbol::CreateBeam(run.chords, 30);
  const auto lines = run.StemOf(0).BeamLines(40, StaffTopNote(TClef::Treble));
  ASSERT_EQ(lines.size(), 2u);
  const int NH = vars->Note_Height();
  EXPECT_EQ(lines[0].x2() - lines[0].x1(), 30);
  // The first line spans the whole width of 30. The second is a stub one note height long, placed
  // at the right end and one note height lower, toward the note heads of these up stems.
  EXPECT_EQ(lines[1].x2() - lines[1].x1(), NH);  // ends at the sixteenth
  EXPECT_EQ(lines[1].x2(), lines[0].x2());
  EXPECT_EQ(lines[1].y2(), lines[0].y2() + NH);
}

TEST_F(ChordBeamTest, ChangingDirectionAfterABeamRestoresTheComputedEnd) {
  ChordRun run({{{60, 0, T}, {77, 0, T}}, {{60, T, T}, {74, T, T}}, {{60, 2 * T, T}}}, FourFour());
  TChordSymbol::CreateBeam(run.chords, 40);
  ASSERT_EQ(WhiteNoteName(run.StemOf(2).End()), "C6");
  // The direction stays up, yet the call computes the end afresh: six steps above 60 is B5, and
  // the C6 set by the beam is lost. A direction therefore has to be settled before beaming, or the
  // stem no longer meets the beam.
  run.StemOf(2).ChangeDirection(StemUp);
  EXPECT_EQ(WhiteNoteName(run.StemOf(2).End()), "B5");
}

}  // namespace
}  // namespace clefwarden

// Time signatures: measure lengths and the note values of lengths in pulses.
#include <gtest/gtest.h>

#include "viewer/notation/TimeSignature.h"

namespace {

using clefwarden::TNoteDuration;
using clefwarden::TTimeSignature;

// A measure is the numerator times the length of a beat, and a beat is four quarters divided by
// the denominator. For 6/8 at 480 a beat is 1920 / 8 = 240 and the measure 1440. For 4/128 at 1
// the division gives 0, which is raised to 1, so the measure is 4 and never 0.
TEST(TimeSignature, MeasureLengths) {
  struct Row {
    int num, den, quarter;
    int storedNum, measure;
  };
  for (const Row& r : {Row{3, 4, 480, 3, 1440}, Row{6, 8, 480, 6, 1440}, Row{2, 2, 480, 2, 1920},
                       Row{5, 4, 480, 5, 2400}, Row{5, 8, 480, 5, 1200}, Row{4, 4, 96, 4, 384},
                       Row{7, 16, 96, 7, 168},
                       // a beat shorter than one pulse still lasts one
                       Row{4, 128, 1, 4, 4}}) {
    const TTimeSignature t(r.num, r.den, r.quarter, 500000);
    EXPECT_EQ(t.Numerator(), r.storedNum) << r.num << "/" << r.den;
    EXPECT_EQ(t.Measure(), r.measure) << r.num << "/" << r.den;
    EXPECT_EQ(t.Denominator(), r.den);
  }
  const TTimeSignature t(3, 4, 480, 600000);
  // Measures count from 0 and the boundary belongs to the later one: with 1440 pulses in 3/4,
  // pulse 1439 is the last of measure 0.
  EXPECT_EQ(t.GetMeasure(1439), 0);
  EXPECT_EQ(t.GetMeasure(1440), 1);
  EXPECT_EQ(t.ToString(), "TimeSignature=3/4 quarter=480 tempo=600000");
}

// The rows come in pairs around each threshold: the shortest length that still gives a value, then
// one pulse less. The thresholds are fractions of the whole note, here 1920: 1920 * 7/32 = 420 is
// the first quarter, 1920 * 5/64 = 150 the first triplet and 1920 * 3/64 = 90 the first sixteenth.
// Lengths below that, down to 0, are thirty-seconds.
TEST(TimeSignature, NoteDurationsAt480) {
  const TTimeSignature t(4, 4, 480, 500000);
  struct Row {
    int pulses;
    TNoteDuration dur;
  };
  for (const Row& r :
       {Row{1920, TNoteDuration::Whole},        Row{1680, TNoteDuration::Whole},
        Row{1679, TNoteDuration::DottedHalf},   Row{1200, TNoteDuration::DottedHalf},
        Row{1199, TNoteDuration::Half},         Row{840, TNoteDuration::Half},
        Row{839, TNoteDuration::DottedQuarter}, Row{600, TNoteDuration::DottedQuarter},
        Row{599, TNoteDuration::Quarter},       Row{420, TNoteDuration::Quarter},
        Row{419, TNoteDuration::DottedEighth},  Row{300, TNoteDuration::DottedEighth},
        Row{299, TNoteDuration::Eighth},        Row{180, TNoteDuration::Eighth},
        Row{179, TNoteDuration::Triplet},       Row{150, TNoteDuration::Triplet},
        Row{149, TNoteDuration::Sixteenth},     Row{90, TNoteDuration::Sixteenth},
        Row{89, TNoteDuration::ThirtySecond},   Row{0, TNoteDuration::ThirtySecond}})
    EXPECT_EQ(t.GetNoteDuration(r.pulses), r.dur) << r.pulses;
}

TEST(TimeSignature, NoteDurationsAt96TruncateTheThresholds) {
  // whole 384: 384*5/64 = 30, 384*3/64 = 18, 384*7/32 = 84.
  const TTimeSignature t(4, 4, 96, 500000);
  // 84 sits exactly on the threshold and belongs to the longer value; 83 falls to the next shorter
  // one.
  EXPECT_EQ(t.GetNoteDuration(84), TNoteDuration::Quarter);
  EXPECT_EQ(t.GetNoteDuration(83), TNoteDuration::DottedEighth);
  EXPECT_EQ(t.GetNoteDuration(30), TNoteDuration::Triplet);
  EXPECT_EQ(t.GetNoteDuration(18), TNoteDuration::Sixteenth);
  EXPECT_EQ(t.GetNoteDuration(17), TNoteDuration::ThirtySecond);
}

// A triplet is a third of a quarter, 32 of 96 and 33 of 100, and a dotted value is one and a half
// times the plain one, so a dotted eighth at 100 is 75.
TEST(TimeSignature, DurationToTime) {
  struct Row {
    TNoteDuration dur;
    int at96, at100;
  };
  // At 100: eighth 50, sixteenth 25, thirty-second 12 (each division truncated).
  for (const Row& r :
       {Row{TNoteDuration::ThirtySecond, 12, 12}, Row{TNoteDuration::Sixteenth, 24, 25},
        Row{TNoteDuration::Triplet, 32, 33}, Row{TNoteDuration::Eighth, 48, 50},
        Row{TNoteDuration::DottedEighth, 72, 75}, Row{TNoteDuration::Quarter, 96, 100},
        Row{TNoteDuration::DottedQuarter, 144, 150}, Row{TNoteDuration::Half, 192, 200},
        Row{TNoteDuration::DottedHalf, 288, 300}, Row{TNoteDuration::Whole, 384, 400}}) {
    // The same value is asked of two signatures because 96 divides evenly for each value here,
    // while 100 shows the truncation.
    EXPECT_EQ(TTimeSignature(4, 4, 96, 500000).DurationToTime(r.dur), r.at96);
    EXPECT_EQ(TTimeSignature(4, 4, 100, 500000).DurationToTime(r.dur), r.at100);
  }
}

// Dotted values map to the plain value of the same name. A triplet has no dot to lose and comes
// back unchanged.
TEST(TimeSignature, StemDurationDropsTheDot) {
  EXPECT_EQ(TTimeSignature::GetStemDuration(TNoteDuration::DottedEighth), TNoteDuration::Eighth);
  EXPECT_EQ(TTimeSignature::GetStemDuration(TNoteDuration::DottedQuarter), TNoteDuration::Quarter);
  EXPECT_EQ(TTimeSignature::GetStemDuration(TNoteDuration::DottedHalf), TNoteDuration::Half);
  EXPECT_EQ(TTimeSignature::GetStemDuration(TNoteDuration::Triplet), TNoteDuration::Triplet);
}

}  // namespace

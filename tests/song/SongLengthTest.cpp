// The song length and the captions of the repeat, delay and length buttons.
#include <gtest/gtest.h>

#include "song/SongLength.h"

using namespace song;

namespace {

TEST(SongLength, TheCaptionIsTheTicksOfTheSongAtTheTempoPlusTheDelayRounded) {
  struct Case {
    int slots, repeat, delay, intervalMs;
    int totBoxes, totCells;
    const char* caption;
  };
  const Case cases[] = {
      {8, 1, 1, 115, 8, 256, "0 min 30 s"},     // 30.44 at 130 BPM
      {8, 2, 1, 115, 16, 512, "1 min 0 s"},     // 59.88
      {1, 1, 0, 115, 1, 32, "0 min 4 s"},       // 3.68
      {60, 3, 1, 68, 180, 5760, "6 min 33 s"},  // 392.68 at 220 BPM
      {1, 1, 0, 125, 1, 32, "0 min 4 s"},       // 4.0 exactly
      {2, 1, 0, 375, 2, 64, "0 min 24 s"},      // 40 BPM
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const TSongLength length = SongLength(c.repeat, c.slots, c.delay, c.intervalMs);
    EXPECT_TRUE(length.Repeats);
    EXPECT_EQ(length.TotBoxes, c.totBoxes);
    EXPECT_EQ(length.TotCells, c.totCells);
    EXPECT_EQ(length.Caption, QString::fromLatin1(c.caption));
  }
}

TEST(SongLength, NoRepeatShowsRepeatAndComputesNoTotals) {
  for (int count : {0, -1}) {
    const TSongLength length = SongLength(count, 8, 1, 115);
    EXPECT_FALSE(length.Repeats) << count;
    EXPECT_EQ(length.Caption, QStringLiteral("Repeat")) << count;
  }
}

TEST(SongLength, LongSongsKeepTheirWholeLength) {
  // 60 slots 35 times: beyond 16-bit tick counts, and 2000 times beyond 16-bit box counts.
  const TSongLength a = SongLength(35, 60, 1, 68);
  EXPECT_EQ(a.TotBoxes, 2100);
  EXPECT_EQ(a.TotCells, 67200);
  EXPECT_EQ(a.Caption, QStringLiteral("76 min 11 s"));  // 4569.6 + 1
  const TSongLength b = SongLength(2000, 60, 0, 115);
  EXPECT_EQ(b.TotBoxes, 120000);
  EXPECT_EQ(b.TotCells, 3840000);
  // A count no one clicks together saturates instead of wrapping round.
  const TSongLength c = SongLength(2000000000, 60, 0, 68);
  EXPECT_GT(c.TotCells, 0);
  EXPECT_EQ(c.TotCells % kTicksPerBox, 0);
}

TEST(SongLength, ButtonCaptions) {
  EXPECT_EQ(RepeatCaption(0), QStringLiteral("PlayLength"));
  EXPECT_EQ(RepeatCaption(-1), QStringLiteral("PlayLength"));
  EXPECT_EQ(RepeatCaption(1), QStringLiteral("1x"));
  EXPECT_EQ(RepeatCaption(12), QStringLiteral("12x"));
  EXPECT_EQ(DelayCaption(1), QStringLiteral("Delay 1s"));
  EXPECT_EQ(DelayCaption(0), QStringLiteral("Delay 0s"));
  EXPECT_EQ(DelayCaption(15), QStringLiteral("Delay 15s"));
}

}  // namespace

// The chord generator under scripted draws: both forms, every thinning row, the quality kept as
// each cell's key, and the redraw rules that keep the last chord apart from the one before.
#include "compose/generators/Chords.h"

#include <gtest/gtest.h>

#include <set>

#include "compose/generators/GridValue.h"
#include "tests/compose/generators/GridCells.h"
#include "tests/compose/generators/ScriptedDraws.h"

namespace generators_test {
namespace {

using namespace compose::generators;
using Cell = GridValue::Cell;

TEST(Chords, FourChordFormWithEveryThinningRow) {
  // The chords each row cuts to their first step, as the table gives them.
  const std::vector<std::set<int>> cut = {
      {},     {1},    {2},    {3},       {4},       {1, 4},    {2, 4},    {3, 4},      {1, 3},
      {1, 2}, {2, 3}, {3, 4}, {1, 2, 4}, {1, 3, 4}, {1, 2, 3}, {2, 3, 4}, {1, 2, 3, 4}};
  for (int key : {0, 1})
    for (int c = 0; c < 17; ++c) {
      SCOPED_TRACE(testing::Message() << "key " << key << " row " << c);
      // Roots I, the sixth, IV, the octave over C3 (48); the sixth is 9 in major, 8 in minor.
      const int sixth = key == 0 ? 9 : 8;
      ScriptedDraws draws;
      draws.Add(c % 2 == 0 ? 0 : 2).Add({0, sixth, 5, 12}).Add(c);
      GridValue g;
      const ChordRun run = GenerateChords({36, key, 24}, g);
      draws.ExpectAllTaken();
      EXPECT_EQ(draws.ranges, (std::vector<int>{4, 24, 24, 24, 24, 17}));
      EXPECT_TRUE(run.fourChords);
      EXPECT_EQ(run.thinning, c);
      EXPECT_EQ(run.roots, (std::array<uint8_t, 4>{48, uint8_t(48 + sixth), 53, 60}));
      const int roots[] = {48, 48 + sixth, 53, 60};
      for (int b = 1; b <= 8; ++b)
        for (int s = 1; s <= 16; ++s) {
          const int chord = (s - 1) / 4 + 1;
          const uint8_t quality = (chord == 2) == (key == 0) ? 1 : 0;
          const Cell got = g.At(3, b, s);
          if ((s - 1) % 4 != 0 && cut[size_t(c)].count(chord))
            ASSERT_EQ(got, (Cell{0xFF5F9EA0, 0, quality})) << "box " << b << " step " << s;
          else
            ASSERT_EQ(got, (Cell{kLime, uint8_t(roots[chord - 1]), quality}))
                << "box " << b << " step " << s;
        }
      EXPECT_EQ(ThinnedChords(c), [&] {
        uint8_t m = 0;
        for (int chord : cut[size_t(c)]) m |= uint8_t(1 << (chord - 1));
        return m;
      }());
    }
}

TEST(Chords, TwoBoxFormHoldsNotesOnTheOddStepsAlternatingAB) {
  for (int form : {1, 3}) {
    ScriptedDraws draws;
    draws.Add(form).Add({7, 9, 12, 0});  // V, vi, I', I
    GridValue g;
    const ChordRun run = GenerateChords({36, 0, 24}, g);
    draws.ExpectAllTaken();
    EXPECT_FALSE(run.fourChords);
    EXPECT_EQ(run.thinning, -1);
    const int roots[] = {55, 57, 60, 48};
    for (int b = 1; b <= 8; ++b)
      for (int s = 1; s <= 16; ++s) {
        const int chord = (b % 2 == 1 ? 0 : 2) + (s - 1) / 8;
        const uint8_t quality = chord == 1 ? 1 : 0;
        const Cell got = g.At(3, b, s);
        if (s % 2 == 0)
          ASSERT_EQ(got.color, 0xFF5F9EA0u) << "box " << b << " step " << s;
        else
          ASSERT_EQ(got, (Cell{kLime, uint8_t(roots[chord]), quality}))
              << "box " << b << " step " << s;
      }
    using Call = GridValue::BoxCopyCall;
    EXPECT_EQ(g.Copies(), (std::vector<Call>{
                              {3, 1, 3}, {3, 2, 4}, {3, 1, 5}, {3, 2, 6}, {3, 1, 7}, {3, 2, 8}}));
  }
}

TEST(Chords, RedrawRulesAgainstTheLastValue) {
  struct Case {
    const char* what;
    std::vector<int> rootDraws;  // offsets drawn for chords 1 to 4, rejected ones included
    std::array<uint8_t, 4> roots;
  };
  const Case cases[] = {
      {"chord 1 takes any allowed draw; chord 2 equal to it is drawn again",
       {1, 5, 5, 7, 0, 5},
       {53, 55, 48, 53}},
      {"chord 4 equal to chord 3 is drawn again", {0, 5, 7, 7, 9}, {48, 53, 55, 57}},
      {"a rejected draw becomes the last value: chord 2 may then repeat chord 1",
       {0, 1, 0, 7, 5},
       {48, 48, 55, 53}},
      {"chord 4 keeps the last value when rejected", {0, 5, 7, 1, 7, 12}, {48, 53, 55, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDraws draws;
    draws.Add(0).Add(c.rootDraws).Add(0);
    GridValue g;
    const ChordRun run = GenerateChords({36, 0, 24}, g);
    draws.ExpectAllTaken();
    EXPECT_EQ(run.roots, c.roots);
  }
}

TEST(Chords, ANarrowWidthReachesOnlyTheRootAndTheFourth) {
  ScriptedDraws draws;
  platform::ScriptRandom([&](int n) {
    draws.ranges.push_back(n);
    return n - 1;  // the highest draw of every range: offset 5 at width 6
  });
  GridValue g;
  const ChordRun run = GenerateChords({36, 0, 6}, g);
  // The source gives chord 2 nothing but chord 1's root and chord 4 nothing but chord 3's: after
  // their redraws they take the lowest root that differs.
  EXPECT_EQ(run.roots, (std::array<uint8_t, 4>{53, 48, 53, 48}));
  EXPECT_EQ(g.At(3, 1, 1).color, kLime);
}

TEST(Chords, ConstantDrawsEndTheRedrawLoopsWithAllowedRoots) {
  for (int key : {0, 1}) {
    ScriptedDraws draws;  // every draw 0
    GridValue g;
    const ChordRun run = GenerateChords({36, key, 3}, g);  // width taken as 6
    EXPECT_EQ(run.roots, (std::array<uint8_t, 4>{48, 53, 48, 53}));
    EXPECT_NE(run.roots[3], run.roots[2]);
    for (int i = 1; i < int(draws.ranges.size()); ++i)
      if (draws.ranges[size_t(i)] != 17) {
        ASSERT_EQ(draws.ranges[size_t(i)], 6);
      }
  }
}

TEST(Chords, QualityAndOffsetsOfBothKeys) {
  for (int offset = 0; offset < 24; ++offset) {
    EXPECT_EQ(IsChordOffset(0, offset), std::set<int>({0, 5, 7, 9, 12}).count(offset) == 1);
    EXPECT_EQ(IsChordOffset(1, offset), std::set<int>({0, 5, 7, 8, 12}).count(offset) == 1);
  }
  EXPECT_EQ(ChordQuality(0, 9), 1);
  EXPECT_EQ(ChordQuality(0, 8), 0);
  EXPECT_EQ(ChordQuality(1, 8), 0);
  EXPECT_EQ(ChordQuality(1, 9), 1);
  EXPECT_EQ(ChordQuality(1, 0), 1);
  EXPECT_EQ(ChordQuality(0, 12), 0);
}

}  // namespace
}  // namespace generators_test

// The drum randomizer under scripted draws: the five box orders on tracks with and without an
// off-beat row, the density's draws and their repeats, and the values that make no pattern.
#include "compose/generators/DrumPattern.h"

#include <gtest/gtest.h>

#include <string>

#include "compose/generators/GridValue.h"
#include "song/NoteCells.h"
#include "tests/compose/generators/GridCells.h"
#include "tests/compose/generators/ScriptedDraws.h"

namespace generators_test {
namespace {

using namespace compose::generators;
using song::MainCellNr;
using song::OffBeatCellNr;

// Every cell a colour of its own, so that a cell the randomizer should not touch shows.
void FillOwn(GridValue& g) {
  for (int n = 0; n < song::kCellCount; ++n) g.At(n) = {0xFF000000u | uint32_t(n + 1), 0, 0};
}
bool OnTrack(int n, int track) {
  const song::CellPlace p = song::PlaceOf(n);
  return p.track == track;
}
int Hits(const GridValue& g, int track, int box) {
  int hits = 0;
  for (int s = 1; s <= 16; ++s) hits += g.At(track, box, s).color == kAqua ? 1 : 0;
  return hits;
}

TEST(DrumPattern, EveryBoxOrderOnTracksWithAndWithoutAnOffBeatRow) {
  struct Order {
    int sequences;
    const char* boxes;
    int generated;
  };
  const Order orders[] = {{1, "AAAAAAAA", 1},
                          {2, "ABABABAB", 2},
                          {3, "ABCABCAB", 3},
                          {4, "ABCDABCD", 4},
                          {5, "ABCDEFGH", 8}};
  auto emptied = [](int box) { return 3 * box % 16 + 1; };  // a step of its own for every box
  using Calls = std::vector<GridValue::BoxCopyCall>;
  for (int track : {5, 8, 9, 12})
    for (const Order& o : orders) {
      SCOPED_TRACE(testing::Message() << "track " << track << " order " << o.boxes);
      const std::string boxes = o.boxes;
      const int generated = o.generated;
      GridValue g;
      FillOwn(g);
      const GridValue before = g;
      ScriptedDraws draws;
      for (int b = 1; b <= generated; ++b) draws.Add(emptied(b) - 1);
      ASSERT_TRUE(GenerateDrumTrack({track, double(o.sequences), -1}, g));
      draws.ExpectAllTaken();
      EXPECT_EQ(draws.ranges, Times(generated, 16));

      for (int b = 1; b <= 8; ++b) {
        const int source = boxes[size_t(b - 1)] - 'A' + 1;
        EXPECT_EQ(Hits(g, track, b), 15) << "box " << b;
        EXPECT_EQ(g.At(track, b, emptied(source)).color, kCadet) << "box " << b;
      }
      Calls want;
      for (int b = generated + 1; b <= 8; ++b)
        want.push_back({track, boxes[size_t(b - 1)] - 'A' + 1, b});
      EXPECT_EQ(g.Copies(), want);
      for (int n = 0; n < song::kCellCount; ++n) {
        const bool offBeat = n >= song::kMainCellCount;
        if (!OnTrack(n, track)) {
          ASSERT_EQ(g.At(n), before.At(n)) << "cell " << n;
        } else if (offBeat) {
          ASSERT_EQ(g.At(n).color, kTomato) << "cell " << n;
        }
      }
    }
}

TEST(DrumPattern, EachDrawEmptiesAStepAndRepeatsFallOnEmptySteps) {
  struct Case {
    int density;
    std::vector<int> steps;  // the draws, 0..15
    int hits;
  };
  const Case cases[] = {
      {-2, {4, 4}, 15},
      {-3, {0, 15, 7}, 13},
      {-20, Concat({Times(10, 2), Times(10, 9)}), 14},
      {-20, Concat({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {0, 1, 2, 3}}), 0},
      {-30, Times(20, 5), 15},  // below the range: 20 draws
      {0, {11}, 15},            // above it: one draw
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "density " << c.density << " hits " << c.hits);
    GridValue g;
    ScriptedDraws draws;
    draws.Add(c.steps);
    ASSERT_TRUE(GenerateDrumTrack({6, 1, c.density}, g));
    draws.ExpectAllTaken();
    for (int b = 1; b <= 8; ++b) {
      EXPECT_EQ(Hits(g, 6, b), c.hits) << "box " << b;
      for (int r : c.steps) EXPECT_EQ(g.At(6, b, r + 1).color, kCadet);
    }
  }
}

TEST(DrumPattern, OnlyTheFiveWholeOrdersOfADrumTrackMakeAPattern) {
  struct Case {
    int track;
    double sequences;
  };
  for (const Case c : {Case{5, 0}, Case{5, 6}, Case{5, 2.5}, Case{5, -1}, Case{5, 1.0000001},
                       Case{4, 1}, Case{13, 1}, Case{0, 3}}) {
    SCOPED_TRACE(testing::Message() << "track " << c.track << " sequences " << c.sequences);
    GridValue g;
    FillOwn(g);
    const GridValue before = g;
    ScriptedDraws draws;
    EXPECT_FALSE(GenerateDrumTrack({c.track, c.sequences, -5}, g));
    EXPECT_TRUE(draws.ranges.empty());
    EXPECT_TRUE(g.Copies().empty());
    for (int n = 0; n < song::kCellCount; ++n) ASSERT_EQ(g.At(n), before.At(n)) << n;
  }
}

}  // namespace
}  // namespace generators_test

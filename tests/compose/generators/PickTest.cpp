// The pick generator under scripted draws: the three ways a box goes on (m = 0, 1, 2), the
// chords of both keys, the rest table row by row, and the eight equal boxes.
#include "compose/generators/Pick.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "compose/generators/GridValue.h"
#include "tests/compose/generators/GridCells.h"
#include "tests/compose/generators/ScriptedDraws.h"

namespace generators_test {
namespace {

using namespace compose::generators;
using Cell = GridValue::Cell;

// One chord group as drawn: chord k, the low tone's choice, the three upper tones' choices.
struct Group {
  int k;
  std::array<int, 4> tones;
};

// The notes of box 1 built from the rule: chord roots 0, 5, 7 and 9 (major) or 3 (minor)
// above the root, minor thirds for vi in major and for i, iv, v in minor.
struct PickPlan {
  int root;
  int key;
  int ChordRoot(int k) const {
    return root + (k == 3 ? (key == 0 ? 9 : 3) : (k == 0 ? 0 : k == 1 ? 5 : 7));
  }
  int Third(int k) const { return (key == 0) == (k == 3) ? 3 : 4; }
  int Tone(int k, int choice, bool low) const {
    const int intervals[] = {0, Third(k), 7};
    return ChordRoot(k) + intervals[choice] - (low ? 12 : 0);
  }
};

TEST(Pick, TheThreeWaysABoxGoesOnInBothKeys) {
  const Group g1{1, {2, 1, 0, 2}}, g2{3, {0, 2, 1, 1}}, g3{2, {1, 0, 0, 2}}, g4{3, {2, 2, 1, 0}};
  const int low1 = 1, low3 = 2;
  for (int key : {0, 1})
    for (int m = 0; m < 3; ++m) {
      SCOPED_TRACE(testing::Message() << "key " << key << " m " << m);
      ScriptedDraws draws;
      auto add = [&](const Group& g) {
        draws.Add(g.k).Add({g.tones[0], g.tones[1], g.tones[2], g.tones[3]});
      };
      add(g1);
      draws.Add(low1).Add(m);
      if (m != 0) add(g2);
      add(g3);
      draws.Add(low3);
      if (m == 2) add(g4);
      draws.Add({0, 17});  // no rest
      GridValue g;
      const PickRun run = GeneratePick({40, key}, g);  // E3, root 52
      draws.ExpectAllTaken();

      const PickPlan plan{52, key};
      std::array<int, 17> want{};
      auto put = [&](int first, const Group& gr) {
        want[first] = plan.Tone(gr.k, gr.tones[0], true);
        for (int i = 1; i < 4; ++i) want[first + i] = plan.Tone(gr.k, gr.tones[i], false);
      };
      put(1, g1);
      if (m == 0) {
        want[5] = plan.Tone(g1.k, low1, true);
        for (int s = 6; s <= 8; ++s) want[s] = want[s - 4];
      } else {
        put(5, g2);
      }
      put(9, g3);
      if (m == 2) {
        put(13, g4);
      } else {
        want[13] = plan.Tone(g3.k, low3, true);
        for (int s = 14; s <= 16; ++s) want[s] = want[s - 4];
      }
      for (int b = 1; b <= 8; ++b)
        for (int s = 1; s <= 16; ++s)
          ASSERT_EQ(g.At(2, b, s), (Cell{kLime, uint8_t(want[s]), uint8_t(key)}))
              << "box " << b << " step " << s;
      EXPECT_EQ(run.m, m);
      EXPECT_EQ(run.chords, (std::array<int, 4>{g1.k, m ? g2.k : -1, g3.k, m == 2 ? g4.k : -1}));
      EXPECT_EQ(g.Copies().size(), 7u);
      for (int t : {1, 3, 4}) EXPECT_EQ(g.At(t, 1, 1), Cell{});
    }
}

TEST(Pick, TheChordsAreTheKeysMainTriads) {
  // The upper tones of each chord: root, third, fifth, over the root 48.
  struct Case {
    int key, k, third, fifth, chordRoot;
  };
  const Case cases[] = {
      {0, 0, 52, 55, 48}, {0, 1, 57, 60, 53}, {0, 2, 59, 62, 55}, {0, 3, 60, 64, 57},  // I IV V vi
      {1, 0, 51, 55, 48}, {1, 1, 56, 60, 53}, {1, 2, 58, 62, 55}, {1, 3, 55, 58, 51},  // i iv v III
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " chord " << c.k);
    ScriptedDraws draws;
    draws.Add({c.k, 0, 0, 1, 2}).Add({0, 0}).Add({c.k, 1, 0, 1, 2}).Add(0).Add({0, 0});
    GridValue g;
    GeneratePick({36, c.key}, g);
    draws.ExpectAllTaken();
    EXPECT_EQ(g.At(2, 1, 1).note, c.chordRoot - 12);
    EXPECT_EQ(g.At(2, 1, 2).note, c.chordRoot);
    EXPECT_EQ(g.At(2, 1, 3).note, c.third);
    EXPECT_EQ(g.At(2, 1, 4).note, c.fifth);
    EXPECT_EQ(g.At(2, 1, 9).note, c.third - 12);
  }
}

// The rest table built from its rule: distances 8 to 14 with the first step from 2 up, then the
// pairs of distance 2 to 7 by falling sum 18 to 13 as the table lists them.
std::vector<std::pair<int, int>> RestTable() {
  std::vector<std::pair<int, int>> rows;
  for (int d = 8; d <= 14; ++d)
    for (int a = 2; a <= 16 - d; ++a) rows.push_back({a, a + d});
  const std::vector<std::pair<int, int>> close = {{6, 12}, {7, 11}, {8, 10}, {5, 12},
                                                  {6, 11}, {7, 10}, {5, 11}, {6, 10},
                                                  {4, 11}, {5, 10}, {4, 10}, {3, 10}};
  rows.insert(rows.end(), close.begin(), close.end());
  return rows;
}

TEST(Pick, RestsFollowTheFortyRowTableAndNeverFallOnSteps1And9) {
  const auto table = RestTable();
  ASSERT_EQ(table.size(), 40u);
  for (int row = 1; row <= 40; ++row) EXPECT_EQ(RestPair(row), table[size_t(row - 1)]) << row;
  EXPECT_EQ(RestPair(0), std::make_pair(0, 0));
  EXPECT_EQ(RestPair(41), std::make_pair(0, 0));

  for (int q = 0; q < 8; ++q)
    for (int n = 0; n <= 40; ++n) {
      SCOPED_TRACE(testing::Message() << "q " << q << " N " << n);
      ScriptedDraws draws;
      draws.Add(Times(7, 0)).Add({0, 0, 0, 0, 0, 0}).Add({q, n});  // m = 0
      GridValue g;
      const PickRun run = GeneratePick({36, 0}, g);
      draws.ExpectAllTaken();
      EXPECT_EQ(run.q, q);
      EXPECT_EQ(run.restRow, n);
      std::set<int> rests;
      if (q != 0) {
        rests = {q + 1, q + 9};
        if (n != 0) rests.insert({table[size_t(n - 1)].first, table[size_t(n - 1)].second});
      }
      for (int b = 1; b <= 8; ++b)
        for (int s = 1; s <= 16; ++s) {
          const Cell c = g.At(2, b, s);
          if (rests.count(s))
            ASSERT_EQ(c, Cell{}) << "box " << b << " step " << s;
          else
            ASSERT_EQ(c.color, kLime) << "box " << b << " step " << s;
        }
      EXPECT_EQ(g.At(2, 1, 1).color, kLime);
      EXPECT_EQ(g.At(2, 1, 9).color, kLime);
    }
}

TEST(Pick, LowTonesOfTheLowestRootStayMidiNotes) {
  ScriptedDraws draws;  // every draw 0: chord I, root tones, no rest
  GridValue g;
  GeneratePick({-3, 0}, g);  // taken as C0
  EXPECT_EQ(g.At(2, 1, 1), (Cell{kLime, 0, 0}));
  EXPECT_EQ(g.At(2, 1, 2), (Cell{kLime, 12, 0}));
}

}  // namespace
}  // namespace generators_test

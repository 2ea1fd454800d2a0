// The melody generator under scripted draws: every form with and without the re-copy and the
// lift, against boxes built here from the rhythm and notes given; the draws it asks for; the
// fold into MIDI notes; the bounded redraw; settings out of range.
#include "compose/generators/Melody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "compose/generators/GeneratorRules.h"
#include "compose/generators/GridValue.h"
#include "tests/compose/generators/GridCells.h"
#include "tests/compose/generators/ScriptedDraws.h"

namespace generators_test {
namespace {

using namespace compose::generators;
using Cell = GridValue::Cell;

constexpr std::array<int, 14> kMajor = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23};
constexpr std::array<int, 14> kMinor = {0, 2, 3, 5, 7, 8, 10, 12, 14, 15, 17, 19, 20, 22};

// Eleven rhythm draws (density 1), one of them twice.
const std::vector<int> kRhythm2 = {0, 3, 8, 9, 15, 16, 20, 24, 31, 5, 0};
const std::vector<int> kRhythm3 = {0, 3, 8, 9, 15, 16, 20, 24, 31, 40, 47};

struct MelodyCase {
  int form;
  bool recopy;
  bool lift;
  int rootItem = 36;
  int key = 0;
};

void RunCase(const MelodyCase& c) {
  SCOPED_TRACE(testing::Message() << "form " << c.form << " recopy " << c.recopy << " lift "
                                  << c.lift << " root item " << c.rootItem << " key " << c.key);
  const int boxes = c.form % 2 == 0 ? 2 : 3;
  const int root = c.rootItem + 12;
  const auto& scale = c.key == 0 ? kMajor : kMinor;
  const auto& rhythm = boxes == 2 ? kRhythm2 : kRhythm3;
  auto offset = [&](int i) { return scale[static_cast<size_t>(i % 14)]; };

  ScriptedDraws draws;
  draws.Add(c.form).Add(rhythm);
  draws.Add(1);  // off the scale in both keys: drawn again
  for (int i = 0; i < 16 * boxes; ++i) draws.Add(offset(i));
  const int odd = c.form % 2;
  draws.Add(c.recopy ? 2 * odd : 1 + 2 * odd).Add(c.lift ? 1 + 2 * odd : 2 * odd);

  GridValue g;
  const MelodyRun run = GenerateMelody({c.rootItem, c.key, 24, 1}, g);
  draws.ExpectAllTaken();
  EXPECT_EQ(draws.ranges, Concat({{6}, Times(11, 16 * boxes), Times(16 * boxes + 1, 24), {4, 4}}));
  EXPECT_EQ(run.form, c.form);
  EXPECT_EQ(run.root, root);
  EXPECT_EQ(run.recopied, c.recopy);
  EXPECT_EQ(run.lifted, c.lift);
  EXPECT_EQ(run.lastNote, root + offset(16 * boxes - 1));

  // The generated boxes, then with the half-box repeat.
  std::array<Box, 4> made{}, repeated{};
  for (int idx : rhythm) {
    const int b = idx / 16 + 1, s = idx % 16;
    made[b][s] = {0xFF00FF00, static_cast<uint8_t>(root + offset((b - 1) * 16 + s)),
                  static_cast<uint8_t>(c.key)};
  }
  const int halves = c.form <= 1 ? 0 : (c.form <= 3 ? 1 : 2);
  for (int b = 1; b <= 3; ++b) {
    repeated[b] = made[b];
    if (b <= halves)
      for (int s = 0; s < 8; ++s) repeated[b][s + 8] = made[b][s];
  }
  auto copied = [&](int b) { return c.recopy ? repeated[b] : made[b]; };
  std::array<Box, 9> want{};
  for (int b = 1; b <= boxes; ++b) want[b] = repeated[b];
  if (boxes == 2) {
    for (int b : {3, 5, 7}) want[b] = copied(1);
    for (int b : {4, 6, 8}) want[b] = copied(2);
  } else {
    want[4] = want[7] = copied(1);
    want[5] = want[8] = copied(2);
    want[6] = repeated[3];
  }
  if (c.lift) {
    if (root < 84)
      for (int b = 4; b <= 6; ++b)
        for (Cell& cell : want[b])
          if (cell.color == 0xFF00FF00) cell.note = static_cast<uint8_t>(cell.note + 12);
    want[8] = want[4];
  }
  for (int b = 1; b <= 8; ++b) EXPECT_EQ(BoxOf(g, 1, b), want[b]) << "box " << b;
  for (int t = 2; t <= 4; ++t)
    for (int b = 1; b <= 8; ++b) EXPECT_EQ(BoxOf(g, t, b), Box{}) << "track " << t;

  using Call = GridValue::BoxCopyCall;
  std::vector<Call> spread =
      boxes == 2
          ? std::vector<Call>{{1, 1, 3}, {1, 2, 4}, {1, 1, 5}, {1, 2, 6}, {1, 1, 7}, {1, 2, 8}}
          : std::vector<Call>{{1, 1, 4}, {1, 2, 5}, {1, 3, 6}, {1, 1, 7}, {1, 2, 8}};
  std::vector<Call> calls = spread;
  if (c.recopy) calls.insert(calls.end(), spread.begin(), spread.end());
  if (c.lift) calls.push_back({1, 4, 8});
  EXPECT_EQ(g.Copies(), calls);
}

TEST(Melody, EveryFormWithAndWithoutTheRecopyAndTheLift) {
  for (int form = 0; form < 6; ++form)
    for (bool recopy : {false, true})
      for (bool lift : {false, true}) RunCase({form, recopy, lift});
}

TEST(Melody, TheLiftNearTheTopOfTheRootsAndInTheMinorKey) {
  RunCase({1, true, true, 71, 0});   // B5: lifted notes reach 118
  RunCase({5, false, true, 71, 1});  // the same in minor
  RunCase({4, false, true, 72, 1});  // C6: nothing rises, box 4 still goes onto box 8
  RunCase({3, true, false, 72, 0});
}

TEST(Melody, LiftedNotesOfRootB5ReachButDoNotPass118) {
  ScriptedDraws draws;
  draws.Add(1).Add(Times(11, 47)).Add(Times(48, 23)).Add({3, 3});  // form 1, one cell, lift
  GridValue g;
  GenerateMelody({71, 0, 24, 1}, g);
  EXPECT_EQ(g.At(1, 3, 16), (Cell{0xFF00FF00, 106, 0}));
  EXPECT_EQ(g.At(1, 6, 16), (Cell{0xFF00FF00, 118, 0}));
  EXPECT_EQ(g.At(1, 8, 16), (Cell{}));  // box 8 is box 4: step 16 of A is empty
}

TEST(Melody, NotesAboveTheMidiRangeFoldDownByOctavesOntoTheScale) {
  ScriptedDraws draws;
  draws.Add(0).Add(Times(50, 0));  // form 0, only step 1 of box 1 pending
  draws.Add(23);                   // 108 + 23 = 131
  draws.Add(Times(31, 0)).Add({1, 0});
  GridValue g;
  const MelodyRun run = GenerateMelody({96, 0, 24, 40}, g);
  draws.ExpectAllTaken();
  EXPECT_EQ(g.At(1, 1, 1), (Cell{0xFF00FF00, 119, 0}));  // B8: the scale's 23 an octave down
  EXPECT_EQ(run.lastNote, 108);
}

TEST(Melody, ADrawSourceThatNeverHitsTheScaleStillEndsWithTheRoot) {
  ScriptedDraws draws;
  platform::ScriptRandom([&](int n) {
    draws.ranges.push_back(n);
    return n == 24 ? 1 : 0;  // every note draw off the scale
  });
  GridValue g;
  const MelodyRun run = GenerateMelody({36, 1, 24, 1}, g);
  EXPECT_EQ(run.lastNote, 48);
  EXPECT_EQ(g.At(1, 1, 1), (Cell{0xFF00FF00, 48, 1}));
  EXPECT_EQ(std::count(draws.ranges.begin(), draws.ranges.end(), 24), 32 * kMaxRedraws);
}

TEST(Melody, SettingsOutsideTheControlsRangesAreTakenAtTheNearestEnd) {
  struct Case {
    MelodySettings given;
    int root, width, rhythmDraws;
  };
  const Case cases[] = {
      {{-5, 7, 0, 0}, 12, 3, 11},
      {{200, -1, 99, 99}, 108, 24, 50},
      {{36, 1, 17, 40}, 48, 17, 50},
  };
  for (const Case& c : cases) {
    ScriptedDraws draws;
    GridValue g;
    const MelodyRun run = GenerateMelody(c.given, g);
    EXPECT_EQ(run.root, c.root);
    ASSERT_GT(draws.ranges.size(), size_t(c.rhythmDraws + 1));
    EXPECT_EQ(std::count(draws.ranges.begin(), draws.ranges.end(), 32), c.rhythmDraws);
    EXPECT_EQ(draws.ranges[size_t(c.rhythmDraws + 1)], c.width);
  }
}

}  // namespace
}  // namespace generators_test

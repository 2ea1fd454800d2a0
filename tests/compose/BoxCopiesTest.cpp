// The fixed box copies: which exist, what each carries, and the groups the generators run.
#include <set>
#include <tuple>

#include "compose/BoxCopies.h"
#include "tests/compose/ComposeFixture.h"

namespace compose_test {
namespace {

using Combination = std::tuple<int, int, int>;  // track, source box, target box

// The copies as the generators and randomizers know them: "sd" is box s onto box d.
std::set<Combination> ExpectedCopies() {
  const char* const drum = "12 13 14 15 16 17 18 24 25 26 28 36 37 48";
  const char* const perTrack[13] = {
      nullptr,
      "13 14 15 17 24 25 26 28 36 48",
      "12 13 14 15 16 17 18",
      "12 13 14 15 16 17 18 24 26 28",
      "12 13 14 15 16 17 18 24 26 28",
      drum,
      drum,
      drum,
      drum,
      drum,
      drum,
      drum,
      drum,
  };
  std::set<Combination> all;
  for (int t = 1; t <= 12; ++t)
    for (const char* p = perTrack[t]; *p; p += (p[2] ? 3 : 2))
      all.insert({t, p[0] - '0', p[1] - '0'});
  return all;
}

TEST_F(Compose, OnlyTheTabledCopiesExistAndEachCarriesItsCells) {
  const auto expected = ExpectedCopies();
  ASSERT_EQ(expected.size(), 149u);
  std::set<Combination> tabled;
  for (const compose::BoxCopy& c : compose::BoxCopies()) {
    tabled.insert({c.track, c.source, c.target});
    EXPECT_EQ(c.carried, c.track <= 4 ? compose::Carried::WholeNote : compose::Carried::Colour);
  }
  EXPECT_EQ(tabled, expected);
  EXPECT_EQ(compose::BoxCopies().size(), 149u);

  f->CellNr = 1234;
  for (int t = 0; t <= 13; ++t)
    for (int s = 0; s <= 9; ++s)
      for (int d = 0; d <= 9; ++d) {
        FillOwn();
        const bool exists = expected.count({t, s, d}) > 0;
        if (exists)  // the keys differ between source and target whatever the boxes
          for (int k = 1; k <= 16; ++k) cells().SetKey(song::MainCellNr(t, s, k), 7);
        auto want = Snapshot();
        if (exists)
          for (int k = 1; k <= 16; ++k) {
            const int from = song::MainCellNr(t, s, k), to = song::MainCellNr(t, d, k);
            if (t <= 4)
              want[to] = want[from];
            else
              want[to].color = want[from].color;
          }
        changed.clear();
        const std::string what =
            std::to_string(t) + ":" + std::to_string(s) + "->" + std::to_string(d);
        EXPECT_EQ(f->CopyTrBox(t, s, d), exists) << what;
        ExpectGrid(want, what);
        if (HasFatalFailure()) return;
        if (exists) {
          ASSERT_EQ(changed.size(), 16u) << what;  // colours step by step, step 1 first
          for (int k = 1; k <= 16; ++k) ASSERT_EQ(changed[k - 1], song::MainCellNr(t, d, k));
        }
      }
  // Cells and nothing else: no cell number, flag or edit signal.
  EXPECT_EQ(f->CellNr, 1234);
  EXPECT_FALSE(f->CellUsed || f->ProjChange || f->TimerChanging->Enabled());
}

TEST_F(Compose, CopyReplacesTheTargetAndRunningItAgainChangesNothing) {
  SetNote(song::MainCellNr(4, 1, 3), kYellow, 0, "", 1);  // pending source cell
  SetNote(song::MainCellNr(4, 5, 3), kLime, 40, "E2", 0);
  SetNote(song::MainCellNr(4, 5, 4), kLime, 41, "F2", 1);  // under an empty source cell
  f->CopyTrBox(4, 1, 5);
  const auto once = Snapshot();
  EXPECT_EQ(At(song::MainCellNr(4, 5, 3)), (CellState{kYellow, 0, "", 1}));
  EXPECT_EQ(At(song::MainCellNr(4, 5, 4)), (CellState{kCadet, 0, "", 0}));
  changed.clear();
  f->CopyTrBox(4, 1, 5);
  ExpectGrid(once, "again");
  EXPECT_TRUE(changed.empty());
}

// Box b of the track ends as a copy of box pattern[b-1] as it was before.
struct GroupCase {
  int track;
  int group;  // CopyGroup index, or the drum sequence value
  bool drum;
  bool runs;
  const char* pattern;
};

TEST_F(Compose, GroupsAndSequencesRepeatTheirBoxesInOrder) {
  using G = TFormMain::CopyGroup;
  const GroupCase cases[] = {
      {2, int(G::FromBox1), false, true, "11111111"},
      {3, int(G::FromBox1), false, true, "11111111"},
      {4, int(G::FromBox1), false, true, "11111111"},
      {1, int(G::FromBox1), false, false, "12345678"},
      {1, int(G::AlternatingTwo), false, true, "12121212"},
      {3, int(G::AlternatingTwo), false, true, "12121212"},
      {4, int(G::AlternatingTwo), false, true, "12121212"},
      {2, int(G::AlternatingTwo), false, false, "12345678"},
      {1, int(G::RotatingThree), false, true, "12312312"},
      {3, int(G::RotatingThree), false, false, "12345678"},
      {1, int(G::LastBox), false, true, "12345674"},
      {4, int(G::LastBox), false, false, "12345678"},
      {5, int(G::FromBox1), false, false, "12345678"},
      {5, 1, true, true, "11111111"},
      {8, 2, true, true, "12121212"},
      {9, 3, true, true, "12312312"},
      {12, 4, true, true, "12341234"},
      {6, 5, true, true, "12345678"},
      {7, 0, true, false, "12345678"},
      {7, 6, true, false, "12345678"},
      {4, 1, true, false, "12345678"},
  };
  for (const GroupCase& c : cases) {
    FillOwn();
    for (int b = 1; b <= 8; ++b)  // a key that tells the boxes apart
      for (int k = 1; k <= 16; ++k) cells().SetKey(song::MainCellNr(c.track, b, k), uint8_t(b));
    const auto before = Snapshot();
    auto want = before;
    for (int b = 1; b <= 8; ++b)
      for (int k = 1; k <= 16; ++k) {
        const int from = song::MainCellNr(c.track, c.pattern[b - 1] - '0', k);
        const int to = song::MainCellNr(c.track, b, k);
        if (c.track <= 4)
          want[to] = before[from];
        else
          want[to].color = before[from].color;
      }
    const bool ran = c.drum ? f->CopyDrumBoxes(c.track, c.group)
                            : f->CopyTrBoxGroup(c.track, static_cast<G>(c.group));
    const std::string what = std::to_string(c.track) + "/" + std::to_string(c.group);
    EXPECT_EQ(ran, c.runs) << what;
    ExpectGrid(want, what);
  }
}

}  // namespace
}  // namespace compose_test

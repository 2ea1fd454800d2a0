// The bass generator under scripted draws: the melody form with its transposition and octave
// drop, the lock to the kick and snare tracks, the own rhythm in both box orders with and without
// its divide, every accent, the fold into MIDI notes and the draws each path asks for.
#include "compose/generators/Bass.h"

#include <gtest/gtest.h>

#include <array>

#include "compose/generators/GridValue.h"
#include "tests/compose/generators/GridCells.h"
#include "tests/compose/generators/ScriptedDraws.h"

namespace generators_test {
namespace {

using namespace compose::generators;
using Cell = GridValue::Cell;
using Track = std::array<std::array<Cell, 16>, 9>;  // boxes 1..8 (entry 0 unused)

Track TrackOf(const GridValue& g, int track) {
  Track t{};
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) t[b][s - 1] = g.At(track, b, s);
  return t;
}
void ExpectTrack(const GridValue& g, const Track& want) {
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s)
      ASSERT_EQ(g.At(4, b, s), want[b][s - 1]) << "box " << b << " step " << s;
}
void Put(GridValue& g, int track, int box, int step, uint32_t color, uint8_t note = 0) {
  g.At(track, box, step) = {color, note, 0};
}
Cell Note(int note, int key) {
  return {kLime, uint8_t(note), uint8_t(key)};
}
using Calls = std::vector<GridValue::BoxCopyCall>;
const Calls kAlternatingCalls = {{4, 1, 3}, {4, 2, 4}, {4, 1, 5}, {4, 2, 6}, {4, 1, 7}, {4, 2, 8}};
const Calls kFromBox1Calls = {{4, 1, 2}, {4, 1, 3}, {4, 1, 4}, {4, 1, 5},
                              {4, 1, 6}, {4, 1, 7}, {4, 1, 8}};

BassSettings Settings(int rootItem, int key, int width, int density, int melodyRoot, int bassRoot) {
  BassSettings s;
  s.rootItem = rootItem;
  s.key = key;
  s.width = width;
  s.density = density;
  s.melodyRoot = melodyRoot;
  s.bassRoot = bassRoot;
  return s;
}

TEST(Bass, MelodyFormMovesTheMelodyToTheBassRootAndDropsHighNotesOnce) {
  GridValue g;
  // Root 60 to root 36 is 24 down; with width 17 a note above 53 drops an octave, once.
  Put(g, 1, 1, 1, kLime, 67);   // 43
  Put(g, 1, 1, 2, kLime, 79);   // 55, above 53: 43
  Put(g, 1, 1, 3, kSky, 70);    // a rest: no bass
  Put(g, 1, 1, 4, kYellow);     // waiting for its note: no bass
  Put(g, 1, 2, 6, kLime, 20);   // -4, folded up: 8
  Put(g, 1, 3, 5, kLime, 60);   // 36
  Put(g, 1, 8, 16, kLime, 92);  // 68, dropped once: 56, still above 53
  // The keys that empty cells of boxes 1 and 2 hold go with the box copies.
  g.At(4, 1, 10).key = 1;
  g.At(4, 2, 9).key = 1;
  const Track melody = TrackOf(g, 1);

  ScriptedDraws draws;
  draws.Add({0, 0, 0});  // melody form, no drum lock, no accent
  const BassRun run = GenerateBass(Settings(0, 1, 17, 40, 60, 36), g);
  draws.ExpectAllTaken();
  EXPECT_EQ(draws.ranges, (std::vector<int>{4, 2, 5}));
  EXPECT_EQ(run.form, BassForm::Melody);
  EXPECT_EQ(run.root, 36);  // the bass root as it stood, not the root box's
  EXPECT_EQ(run.lastNote, 56);

  Track want{};
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) want[b][s - 1] = {kCadet, 0, 0};
  for (int b = 1; b <= 8; b += 2) want[b][9].key = 1;
  for (int b = 2; b <= 8; b += 2) want[b][8].key = 1;
  want[1][0] = want[1][1] = Note(43, 1);
  want[2][5] = Note(8, 1);
  want[3][4] = Note(36, 1);
  want[8][15] = Note(56, 1);
  ExpectTrack(g, want);
  EXPECT_EQ(g.Copies(), kAlternatingCalls);
  EXPECT_EQ(TrackOf(g, 1), melody);
}

TEST(Bass, DrumLockKeepsOnlyKickAndSnareStepsAndDrawsNotesWhereTheMelodyHasNone) {
  GridValue g;
  Put(g, 1, 1, 1, kLime, 67);                        // 43 on a kick: kept
  Put(g, 1, 1, 5, kLime, 72);                        // 48 on a step with no kick or snare: removed
  Put(g, 1, 2, 1, kLime, 64);                        // 40 on a kick of another track: kept
  Put(g, 1, 5, 1, kLime, 67);                        // box 5 has no drums at all: removed
  BassSettings s = Settings(26, 0, 17, 40, 60, 36);  // the drawn notes take root 38
  s.drumItems = {9, 13, 10, 0, 0, 0, 0, 8};  // 36 and 40 count on tracks 5 and 6, 37 does not
  Put(g, 5, 1, 1, kAqua);
  Put(g, 5, 1, 9, kAqua);
  Put(g, 6, 1, 13, kAqua);
  for (int st = 1; st <= 16; ++st) Put(g, 7, 5, st, kAqua);  // track 7's sound does not count
  Put(g, 12, 2, 1, kAqua);
  Put(g, 12, 2, 3, kAqua);
  Put(g, 6, 1, 5, kSky);  // a silenced hit is no hit

  ScriptedDraws draws;
  draws.Add({0, 1});  // melody form, then the drum lock
  draws.Add({1, 4});  // box 1 step 9: 1 is off the scale, drawn again
  draws.Add(7);       // box 1 step 13
  draws.Add(0);       // box 2 step 3
  draws.Add(1);       // accent on steps 15 and 16
  const BassRun run = GenerateBass(s, g);
  draws.ExpectAllTaken();
  EXPECT_EQ(draws.ranges, (std::vector<int>{4, 2, 17, 17, 17, 17, 5}));
  EXPECT_EQ(run.form, BassForm::MelodyOnDrums);
  EXPECT_EQ(run.root, 38);
  EXPECT_EQ(run.accent, 1);
  EXPECT_EQ(run.lastNote, 38);

  Track want{};
  for (int b = 1; b <= 8; ++b)
    for (int st = 1; st <= 16; ++st) want[b][st - 1] = {kCadet, 0, 0};
  want[1][0] = Note(43, 0);
  want[1][8] = Note(42, 0);
  want[1][12] = Note(45, 0);
  want[2][0] = Note(40, 0);
  want[2][2] = Note(38, 0);
  for (int b = 1; b <= 8; ++b) want[b][14] = want[b][15] = Note(38, 0);
  ExpectTrack(g, want);
}

TEST(Bass, OnlyTheFourKickAndSnareSoundsCount) {
  for (int item = 0; item <= 60; ++item)
    EXPECT_EQ(IsKickOrSnare(item), item == 8 || item == 9 || item == 11 || item == 13) << item;

  // No counting sound: every cell is emptied and no note is drawn.
  GridValue g;
  for (int st = 1; st <= 16; ++st) Put(g, 1, 1, st, kLime, 60);
  for (int t = 5; t <= 12; ++t)
    for (int b = 1; b <= 8; ++b)
      for (int st = 1; st <= 16; ++st) Put(g, t, b, st, kAqua);
  BassSettings s = Settings(12, 0, 17, 40, 48, 24);
  s.drumItems = {7, 10, 12, 14, 0, 60, 26, 35};
  ScriptedDraws draws;
  draws.Add({0, 1, 0});
  GenerateBass(s, g);
  draws.ExpectAllTaken();
  for (int b = 1; b <= 8; ++b)
    for (int st = 1; st <= 16; ++st) ASSERT_EQ(g.At(4, b, st).color, kCadet);
}

TEST(Bass, OwnRhythmInBothBoxOrdersWithAndWithoutItsDivide) {
  struct Case {
    bool melody;
    int form;  // the draw of 4 when a melody is there
    bool alternating;
    bool divide;
  };
  const Case cases[] = {
      {false, 0, false, false}, {false, 0, false, true}, {false, 0, true, false},
      {false, 0, true, true},   {true, 2, false, false}, {true, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "melody " << c.melody << " alternating " << c.alternating
                                    << " divide " << c.divide);
    GridValue g;
    if (c.melody) Put(g, 1, 4, 4, kLime, 70);
    ScriptedDraws draws;
    if (c.melody) draws.Add(c.form);
    draws.Add({0, 17, 0});  // density 2: three marks, box 1 step 1 twice, box 2 step 2
    draws.Add({1, 2});      // box 1 step 1: width 3 takes only the root and the root + 2
    draws.Add(0);           // box 2 step 2
    draws.Add(c.alternating ? 1 : 0);
    if (!c.melody) draws.Add(c.divide ? 1 : 0);
    draws.Add(0);  // no accent
    const BassRun run = GenerateBass(Settings(24, 1, 3, 2, 60, 30), g);
    draws.ExpectAllTaken();
    std::vector<int> ranges = c.melody ? std::vector<int>{4} : std::vector<int>{};
    ranges.insert(ranges.end(), {32, 32, 32, 3, 3, 3, 2});
    if (!c.melody) ranges.push_back(2);
    ranges.push_back(5);
    EXPECT_EQ(draws.ranges, ranges);
    EXPECT_EQ(run.form, BassForm::OwnRhythm);
    EXPECT_EQ(run.root, 36);
    EXPECT_EQ(run.alternating, c.alternating);
    EXPECT_EQ(run.rhythmDivided, c.divide);
    EXPECT_EQ(run.lastNote, 36);

    Track want{};
    for (int b = 1; b <= 8; ++b) {
      for (int st = 1; st <= 16; ++st) want[b][st - 1] = {kCadet, 0, 0};
      if (!c.alternating || b % 2 == 1)
        want[b][0] = Note(38, 1);
      else if (!c.divide)
        want[b][1] = Note(36, 1);
      else
        want[b][1].key = 1;  // emptied by the divide; the key stays
    }
    ExpectTrack(g, want);
    EXPECT_EQ(g.Copies(), c.alternating ? kAlternatingCalls : kFromBox1Calls);
  }
}

TEST(Bass, EveryAccentOverTheSameLine) {
  struct Case {
    int accent;
    bool divide;  // only drawn after the fill
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, false},
                       Case{4, false}, Case{4, true}}) {
    SCOPED_TRACE(testing::Message() << "accent " << c.accent << " divide " << c.divide);
    GridValue g;
    ScriptedDraws draws;
    draws.Add({6, 15});  // density 1: box 1 steps 7 and 16
    draws.Add({5, 9});   // notes 41 and 45 over root 36
    draws.Add({0, 0});   // all boxes alike, no divide
    draws.Add(c.accent);
    if (c.accent == 4) draws.Add(c.divide ? 1 : 0);
    const BassRun run = GenerateBass(Settings(24, 0, 17, 1, 48, 36), g);
    draws.ExpectAllTaken();
    EXPECT_EQ(run.accent, c.accent);
    EXPECT_EQ(run.accentDivided, c.divide);
    EXPECT_EQ(run.lastNote, c.accent == 0 ? 45 : 36);

    std::array<Cell, 16> box{};
    for (Cell& cell : box) cell = {kCadet, 0, 0};
    box[6] = Note(41, 0);
    box[15] = Note(45, 0);
    const Cell root = Note(36, 0);
    if (c.accent == 1 || c.accent == 3) box[14] = box[15] = root;
    if (c.accent == 2 || c.accent == 3) box[6] = box[7] = root;
    if (c.accent == 4)
      for (Cell& cell : box)
        if (cell.color != kLime) cell = root;
    if (c.divide)
      for (int st = 2; st <= 16; st += 2) box[size_t(st - 1)] = {kCadet, 0, 0};
    Track want{};
    for (int b = 1; b <= 8; ++b) want[b] = box;
    ExpectTrack(g, want);
  }
}

TEST(Bass, TheAccentAfterThePlainMelodyFormTakesTheBassRootAsItStood) {
  GridValue g;
  Put(g, 1, 1, 1, kLime, 50);
  ScriptedDraws draws;
  draws.Add({1, 0, 2});  // melody form, no lock, steps 7 and 8
  const BassRun run = GenerateBass(Settings(60, 0, 17, 40, 48, 30), g);
  draws.ExpectAllTaken();
  EXPECT_EQ(run.root, 30);
  EXPECT_EQ(g.At(4, 1, 1), Note(32, 0));
  for (int b = 1; b <= 8; ++b) {
    EXPECT_EQ(g.At(4, b, 7), Note(30, 0));
    EXPECT_EQ(g.At(4, b, 8), Note(30, 0));
  }
}

TEST(Bass, NotesAboveTheMidiRangeFoldDownAndSettingsKeepToTheirRanges) {
  GridValue g;
  ScriptedDraws draws;
  draws.Add({0, 0});  // density below the range: 1, so two marks, both on step 1
  draws.Add(23);      // root 108 + 23 = 131: 119
  draws.Add({0, 0, 1});
  BassSettings s = Settings(200, 0, 99, -5, 48, 24);
  const BassRun run = GenerateBass(s, g);
  draws.ExpectAllTaken();
  EXPECT_EQ(draws.ranges, (std::vector<int>{32, 32, 24, 2, 2, 5}));
  EXPECT_EQ(run.root, 108);
  for (int b = 1; b <= 8; ++b) {
    EXPECT_EQ(g.At(4, b, 1), Note(119, 0));
    EXPECT_EQ(g.At(4, b, 15), Note(108, 0));
  }
  // Track 1 too low for the shift: folded up by octaves.
  GridValue h;
  Put(h, 1, 1, 1, kLime, 5);  // 5 - 96 = -91, eight octaves up: 5
  ScriptedDraws again;
  again.Add({0, 0, 0});
  GenerateBass(Settings(0, 0, 17, 40, 108, 12), h);
  EXPECT_EQ(h.At(4, 1, 1), Note(5, 0));
}

}  // namespace
}  // namespace generators_test

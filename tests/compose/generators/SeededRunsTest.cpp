// The generators over many seeds and settings: what holds for every run, whatever it drew.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "compose/generators/Bass.h"
#include "compose/generators/Chords.h"
#include "compose/generators/DrumPattern.h"
#include "compose/generators/GeneratorRules.h"
#include "compose/generators/GridValue.h"
#include "compose/generators/Melody.h"
#include "compose/generators/Pick.h"
#include "platform/core/RandomSource.h"
#include "tests/compose/generators/GridCells.h"

namespace generators_test {
namespace {

using namespace compose::generators;
using Cell = GridValue::Cell;
// Runs the five generators 400 times each and checks rules that hold for the result rather than
// fixed notes. In each of those tests a small recurrence of its own picks the settings, the
// program's random source is seeded with the run's number, and one generator writes into a grid.
// The run record it returns then tells which form, lift, chords or accent were drawn, and so which
// rules the grid must meet. The last test compares two melodies made from one continuing series.
constexpr int kSeeds = 400;

// Each cell of the track is a note or empty, nothing else, and every note is a MIDI note.
void ExpectOnlyNotesAndEmpty(const GridValue& g, int track) {
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      const Cell c = g.At(track, b, s);
      ASSERT_TRUE(c.color == kLime || c.color == kCadet) << "box " << b << " step " << s;
      ASSERT_LE(c.note, 127);
    }
}
// Looks at tracks 1 to 4 and expects default cells. The track test sits in the inner loop's
// condition, so the generated track gets no passes at all. A failed ASSERT here leaves this
// helper, not the calling test, which goes on to its own checks.
void ExpectOtherTracksEmpty(const GridValue& g, int track) {
  for (int t = 1; t <= 4; ++t)
    for (int b = 1; b <= 8 && t != track; ++b) ASSERT_EQ(BoxOf(g, t, b), Box{}) << "track " << t;
}

class Seeded : public testing::Test {
 protected:
  // Clears a script that another test may have set, so that the draws follow SeedRandom.
  void SetUp() override { platform::ScriptRandom({}); }
  // Settings spread over the controls' whole ranges, from a source of their own.
  static int Pick(uint64_t& state, int lo, int hi) {
    // The unsigned product wraps modulo 2^64, which the recurrence relies on. The high bits are
    // used because the low bits of such a recurrence repeat after short periods.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // Both ends are included, and hi must not be below lo. For 3 to 24 the remainder runs from 0
    // to 21; for -20 to -1 it runs from 0 to 19, giving -20 up to -1.
    return lo + int((state >> 33) % uint64_t(hi - lo + 1));
  }
};

TEST_F(Seeded, MelodyNotesLieOnTheScaleAndTheBoxesRepeatAsTheFormSays) {
  uint64_t state = 1;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    // Braces evaluate their items from left to right, so the picks advance the state in a fixed
    // order and a seed stands for the same settings on each run. Plain function arguments would
    // not promise that.
    const MelodySettings s{Pick(state, 0, 96), Pick(state, 0, 1), Pick(state, 3, 24),
                           Pick(state, 1, 40)};
    SCOPED_TRACE(testing::Message() << "seed " << seed << " root item " << s.rootItem << " key "
                                    << s.key << " width " << s.width << " density " << s.density);
    platform::SeedRandom(uint64_t(seed));
    GridValue g;
    const MelodyRun run = GenerateMelody(s, g);
    ExpectOnlyNotesAndEmpty(g, 1);
    ExpectOtherTracksEmpty(g, 1);
    const auto scale = ScaleOf(s.key);
    std::set<int> classes;
    for (int o : scale) classes.insert(o % 12);
    int notes = 0;
    for (int b = 1; b <= 8; ++b)
      for (int st = 1; st <= 16; ++st) {
        const Cell c = g.At(1, b, st);
        if (c.color != kLime) continue;
        ASSERT_EQ(c.key, s.key);
        // In C++ the remainder keeps the sign of the dividend, so a note below the root needs the
        // added 12: one semitone below gives -1, then 11.
        ASSERT_TRUE(classes.count(((c.note - run.root) % 12 + 12) % 12)) << int(c.note);
        // Within the width, or an octave above it in a lifted box; folded only above 127.
        const int lift = run.lifted && run.root < 84 && ((b >= 4 && b <= 6) || b == 8) ? 12 : 0;
        // The range is checked when even the top note fits. Root 83 with width 24 and a lift
        // reaches 83 + 23 + 12 = 118 and is checked; root 108 with width 24 would reach 131, so
        // its bounds are left out and the scale test above must do.
        if (run.root + s.width - 1 + lift <= 127) {
          ASSERT_GE(c.note, run.root + lift);
          ASSERT_LE(c.note, run.root + s.width - 1 + lift);
        }
        if (b <= (run.form % 2 == 0 ? 2 : 3)) ++notes;
      }
    // One note at most per rhythm draw, until the half-box repeat doubles some.
    if (run.form <= 1) {
      ASSERT_LE(notes, s.density + 10);
    }

    const bool two = run.form % 2 == 0;
    const bool raised = run.lifted && run.root < 84;
    auto box = [&](int b) { return BoxOf(g, 1, b); };
    // Works on a copy and takes the octave off the notes, so that a raised box can be compared
    // with its unraised source: 72 becomes 60. Empty cells stay as they are, and without a raise
    // the box comes back unchanged.
    auto unlifted = [&](int b) {
      Box x = box(b);
      if (raised)
        for (Cell& c : x)
          if (c.color == kLime) c.note = uint8_t(c.note - 12);
      return x;
    };
    // Even forms build on two boxes: 3, 5 and 7 share one content and 4, 6 and 8 the other. Boxes
    // 4, 6 and 8 are raised together and compare directly, while 5 is raised and 3 is not, so 5 is
    // lowered first.
    if (two) {
      EXPECT_EQ(box(3), box(7));
      EXPECT_EQ(unlifted(5), box(3));
      EXPECT_EQ(box(4), box(6));
      EXPECT_EQ(box(8), box(4));
      // For the other forms boxes 3 and 4 may differ from 1 and 2 unless the run reports a recopy,
      // so equality is claimed in these cases alone.
      if (run.recopied || run.form == 0) {
        EXPECT_EQ(box(3), box(1));
        EXPECT_EQ(unlifted(4), box(2));
      }
    } else {
      EXPECT_EQ(unlifted(6), box(3));
      // Boxes 4 and 8 are raised together and so match as they stand. Without a lift, boxes 7 and
      // 8 repeat 4 and 5 instead.
      if (run.lifted) {
        EXPECT_EQ(box(8), box(4));
      } else {
        EXPECT_EQ(box(4), box(7));
        EXPECT_EQ(box(5), box(8));
      }
      if (run.recopied || run.form == 1) {
        EXPECT_EQ(unlifted(4), box(1));
        EXPECT_EQ(unlifted(5), box(2));
      }
    }
    for (int st = 1; st <= 8 && run.form >= 2; ++st) EXPECT_EQ(g.At(1, 1, st + 8), g.At(1, 1, st));
  }
}

TEST_F(Seeded, PickBoxesAreEqualAndHoldChordTonesOfTheKey) {
  uint64_t state = 2;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const PickSettings s{Pick(state, 0, 96), Pick(state, 0, 1)};
    SCOPED_TRACE(testing::Message() << "seed " << seed << " root item " << s.rootItem);
    platform::SeedRandom(uint64_t(seed));
    GridValue g;
    const PickRun run = GeneratePick(s, g);
    ExpectOnlyNotesAndEmpty(g, 2);
    ExpectOtherTracksEmpty(g, 2);
    // Once all boxes equal box 1, the checks below need to look at box 1 alone.
    for (int b = 2; b <= 8; ++b) ASSERT_EQ(BoxOf(g, 2, b), BoxOf(g, 2, 1));
    std::set<int> tones;  // every tone of the key's four chords, low and upper
    // Four chords of three tones in two octaves give at most 24 tones; the set merges those that
    // chords share.
    for (int k = 0; k < 4; ++k)
      for (int i : {0, PickChordThird(s.key, k), 7})
        for (int low : {0, 12}) tones.insert(PickChordRoot(run.root, s.key, k) + i - low);
    int rests = 0;
    for (int st = 1; st <= 16; ++st) {
      const Cell c = g.At(2, 1, st);
      if (c.color != kLime) {
        ++rests;
        continue;
      }
      ASSERT_EQ(c.key, s.key);
      ASSERT_TRUE(tones.count(c.note)) << int(c.note);
      ASSERT_GE(c.note, run.root - 12);
      // The highest tone is the fifth of the major key's fourth chord, 9 + 7 = 16 above the root.
      ASSERT_LE(c.note, run.root + 16);
    }
    EXPECT_EQ(g.At(2, 1, 1).color, kLime);
    EXPECT_EQ(g.At(2, 1, 9).color, kLime);
    // A nonzero q empties steps q + 1 and q + 9, and a table row may add two more that can overlap
    // them. With q = 5, steps 6 and 14 rest: the pair 6, 14 adds none, 6, 12 adds one, and 7, 11
    // adds two.
    EXPECT_TRUE(rests == 0 || (rests >= 2 && rests <= 4)) << rests;
    EXPECT_EQ(rests == 0, run.q == 0);
  }
}

TEST_F(Seeded, ChordRootsAreTheKeysDegreesWithTheirQualityAsKey) {
  uint64_t state = 3;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const ChordSettings s{Pick(state, 0, 96), Pick(state, 0, 1), Pick(state, 6, 24)};
    SCOPED_TRACE(testing::Message() << "seed " << seed << " width " << s.width);
    platform::SeedRandom(uint64_t(seed));
    GridValue g;
    const ChordRun run = GenerateChords(s, g);
    ExpectOnlyNotesAndEmpty(g, 3);
    ExpectOtherTracksEmpty(g, 3);
    EXPECT_NE(run.roots[3], run.roots[2]);
    for (uint8_t r : run.roots) {
      ASSERT_TRUE(IsChordOffset(s.key, r - run.root));
      ASSERT_LT(r - run.root, s.width);
    }
    for (int b = 1; b <= 8; ++b)
      for (int st = 1; st <= 16; ++st) {
        const Cell c = g.At(3, b, st);
        if (!run.fourChords && st % 2 == 0) {
          ASSERT_EQ(c.color, kCadet);
        }
        if (c.color != kLime) continue;
        const int offset = c.note - run.root;
        ASSERT_TRUE(IsChordOffset(s.key, offset));
        // The cell's key holds the chord's quality here, not the song's key. In major the chord 9
        // above the root is the minor one; in minor every allowed offset but 8 is minor.
        const bool minor = s.key == 0 ? offset == 9 : offset != 8;
        ASSERT_EQ(c.key, minor ? 1 : 0);
      }
    for (int b = 2; b <= 8; ++b)
      ASSERT_EQ(BoxOf(g, 3, b), BoxOf(g, 3, run.fourChords || b % 2 == 1 ? 1 : 2));
    for (int st : {1, 5, 9, 13}) EXPECT_EQ(g.At(3, 1, st).color, kLime);
  }
}

TEST_F(Seeded, BassHoldsNotesOnlyWhereItsFormAllowsAndNoCellWaits) {
  uint64_t state = 4;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    BassSettings s;
    s.rootItem = Pick(state, 0, 96);
    s.key = Pick(state, 0, 1);
    s.width = Pick(state, 3, 24);
    s.density = Pick(state, 1, 40);
    s.melodyRoot = Pick(state, 12, 108);
    s.bassRoot = Pick(state, 12, 108);
    for (int& item : s.drumItems) item = Pick(state, 0, 1) == 0 ? 9 : Pick(state, 0, 60);
    SCOPED_TRACE(testing::Message()
                 << "seed " << seed << " root item " << s.rootItem << " width " << s.width);
    GridValue g;
    // About one run in four keeps the melody track empty, which must force the bass into its own
    // rhythm.
    const bool melody = Pick(state, 0, 3) != 0;
    for (int b = 1; b <= 8 && melody; ++b)
      for (int st = 1; st <= 16; ++st)
        if (Pick(state, 0, 2) == 0) g.At(1, b, st) = {kLime, uint8_t(Pick(state, 0, 127)), 0};
    for (int t = 5; t <= 12; ++t)
      for (int b = 1; b <= 8; ++b)
        for (int st = 1; st <= 16; ++st)
          if (Pick(state, 0, 3) == 0) g.At(t, b, st).color = kAqua;
    GridValue before = g;
    platform::SeedRandom(uint64_t(seed));
    const BassRun run = GenerateBass(s, g);

    ExpectOnlyNotesAndEmpty(g, 4);
    for (int n = 0; n < song::kCellCount; ++n) {
      // Covers the other tracks and the off-beat cells of track 4 too, so the bass may change
      // nothing but its main cells.
      if (song::PlaceOf(n).offBeat || song::PlaceOf(n).track != 4) {
        ASSERT_EQ(g.At(n), before.At(n));
      }
    }
    if (!melody) {
      EXPECT_EQ(run.form, BassForm::OwnRhythm);
    }
    std::set<int> classes;
    for (int o : ScaleOf(s.key)) classes.insert(o % 12);
    auto accented = [&](int st) {
      // Accent 1 covers steps 15 and 16, 2 covers 7 and 8, 3 covers both pairs, and 4 the whole
      // box.
      const bool late = st >= 15 && (run.accent == 1 || run.accent == 3);
      const bool middle = (st == 7 || st == 8) && (run.accent == 2 || run.accent == 3);
      return run.accent == 4 || late || middle;
    };
    for (int b = 1; b <= 8; ++b)
      for (int st = 1; st <= 16; ++st) {
        const Cell c = g.At(4, b, st);
        if (c.color == kLime) {
          ASSERT_EQ(c.key, s.key);
        }
        if (accented(st)) {
          // An accent overrides the form's rhythm, so these steps skip the form checks below; a
          // divided accent leaves its even steps empty.
          const bool divided = run.accentDivided && st % 2 == 0;
          ASSERT_EQ(c.color, divided ? kCadet : kLime) << "box " << b << " step " << st;
          continue;
        }
        if (run.form == BassForm::OwnRhythm && c.color == kLime) {
          ASSERT_TRUE(classes.count(((c.note - run.root) % 12 + 12) % 12)) << int(c.note);
        }
        const bool melodyNote = g.At(1, b, st).color == kLime;
        bool hit = false;
        for (int t = 5; t <= 12; ++t)
          hit = hit || (IsKickOrSnare(s.drumItems[size_t(t - 5)]) && g.At(t, b, st).color == kAqua);
        if (run.form == BassForm::Melody) {
          ASSERT_EQ(c.color == kLime, melodyNote) << "box " << b << " step " << st;
        } else if (run.form == BassForm::MelodyOnDrums) {
          ASSERT_EQ(c.color == kLime, hit) << "box " << b << " step " << st;
        }
      }
    for (int b = 2; b <= 8 && run.form == BassForm::OwnRhythm; ++b)
      ASSERT_EQ(BoxOf(g, 4, b), BoxOf(g, 4, run.alternating && b % 2 == 0 ? 2 : 1)) << b;
  }
}

TEST_F(Seeded, DrumPatternsFollowTheirOrderWithinTheDensity) {
  uint64_t state = 5;
  constexpr uint32_t kFuchsia = song::kFuchsia;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const DrumSettings s{Pick(state, 5, 12), double(Pick(state, 1, 5)), Pick(state, -20, -1)};
    SCOPED_TRACE(testing::Message() << "seed " << seed << " track " << s.track << " order "
                                    << s.sequences << " density " << s.density);
    GridValue g;
    for (int n = song::kMainCellCount; n < song::kCellCount; ++n)
      if (Pick(state, 0, 1) == 0) g.At(n).color = kFuchsia;
    const GridValue before = g;
    platform::SeedRandom(uint64_t(seed));
    ASSERT_TRUE(GenerateDrumTrack(s, g));
    const DrumOrder& order = DrumOrderOf(int(s.sequences));
    for (int b = 1; b <= 8; ++b) {
      int hits = 0;
      for (int st = 1; st <= 16; ++st) {
        const uint32_t color = g.At(s.track, b, st).color;
        ASSERT_TRUE(color == kAqua || color == kCadet);
        hits += color == kAqua ? 1 : 0;
        if (s.track <= 8) {
          ASSERT_EQ(g.At(song::OffBeatCellNr(s.track, b, st)).color, kTomato);
        }
      }
      ASSERT_LE(hits, 15);
      // Density counts down from 16: -5 asks for at least 11 hits, -20 is held at 0, and -1 asks
      // for 15, which with the limit above means exactly 15.
      ASSERT_GE(hits, std::max(0, 16 + s.density));
      // The generated boxes repeat in turn. With 4 of them, box 7 is compared with 6 % 4 + 1 = 3.
      const int source = (b - 1) % (order.generated) + 1;
      ASSERT_EQ(BoxOf(g, s.track, b), BoxOf(g, s.track, source)) << b;
    }
    for (int n = 0; n < song::kCellCount; ++n) {
      if (song::PlaceOf(n).track != s.track) {
        ASSERT_EQ(g.At(n), before.At(n));
      }
    }
  }
}

TEST_F(Seeded, TwoRunsFromOneSeriesDiffer) {
  // Seeded once, before both runs, so the second melody takes up the series where the first left
  // it. A generator that reseeded itself would give equal boxes.
  platform::SeedRandom(77);
  GridValue a, b;
  GenerateMelody({}, a);
  GenerateMelody({}, b);
  bool differ = false;
  for (int bx = 1; bx <= 8; ++bx) differ = differ || BoxOf(a, 1, bx) != BoxOf(b, 1, bx);
  EXPECT_TRUE(differ);
}

}  // namespace
}  // namespace generators_test

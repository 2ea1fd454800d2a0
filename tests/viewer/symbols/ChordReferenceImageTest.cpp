// Reference sheets of chords, stems, flags and beams, compared with reviewed images in
// tests/data/viewer; the renders are also written to the build folder for review.
#include <gtest/gtest.h>

#include "tests/viewer/symbols/ChordTestSupport.h"
#include "tests/viewer/symbols/ImageCompare.h"
#include "tests/viewer/symbols/SymbolsFixture.h"

namespace clefwarden {
namespace {

using namespace chord_testing;
using namespace testing_images;
using ChordReferenceImageTest = SymbolsFixture;

constexpr int Gap = 8;     // between the items of a row
constexpr int Margin = 6;  // above and below a row's furthest reach

// One item of a row: a single chord, or a run of chords joined by a beam. Note start times
// count from the item's own measure.
using Item = std::vector<std::vector<N>>;

struct RowPlan {
  TClef clef;
  bool large;
  int letters;
  std::vector<Item> items;
};

struct PlacedChord {
  std::unique_ptr<TChordSymbol> chord;
  int x;
};

// A plan and what BuildRow makes of it. One key signature serves the whole row, so an accidental
// shown in one chord counts for later chords of the same measure.
struct Row {
  RowPlan plan;
  TKeySignature key{0, 0};
  std::vector<PlacedChord> chords;
  int above = 0, below = 0, width = 0;

  // Takes the staff height from vars at the moment of the call, so the row's own note size must be
  // set first, as both loops in RenderRows do.
  int Height(const TCommonVars& v) const { return above + v.Staff_Height() + below + 2 * Margin; }
};

// Creates a row's chords at the row's note size, beams its runs and measures it.
void BuildRow(Row& row, TCommonVars& vars) {
  vars.SetNoteSize(row.plan.large);
  const TTimeSignature& time = FourFour();
  int x = LM + Gap;
  int measure = 0;
  for (const Item& item : row.plan.items) {
    std::vector<TChordSymbol*> run;
    std::vector<int> xs;
    // Copied, because the start times are shifted and the plan must stay as it is. Each item gets
    // a measure of its own: in the third item a note at Q moves to 2 * Measure() + Q, so
    // accidentals of earlier items no longer count.
    for (std::vector<N> notes : item) {
      for (N& n : notes) n.start += measure * time.Measure();
      row.chords.push_back({MakeChord(notes, row.key, time, row.plan.clef, row.plan.letters), x});
      TChordSymbol* chord = row.chords.back().chord.get();
      // A chord is right-aligned in its width, so the extra 4 becomes free space on its left.
      chord->SetWidth(chord->MinWidth() + 4);
      run.push_back(chord);
      xs.push_back(x);
      x += chord->Width();
    }
    // A lone chord keeps its flags. A longer run is beamed over the distance between its first and
    // last left edges: chords at 20, 40 and 60 give a span of 40.
    if (run.size() > 1) {
      EXPECT_TRUE(TChordSymbol::CanCreateBeam(run, time, true)) << "item at x " << xs.front();
      TChordSymbol::CreateBeam(run, xs.back() - xs.front());
    }
    x += Gap;
    ++measure;
  }
  // Extents after beaming: lined-up ends may reach further.
  for (const PlacedChord& p : row.chords) {
    row.above = std::max(row.above, p.chord->AboveStaff());
    row.below = std::max(row.below, p.chord->BelowStaff());
  }
  row.width = x;
}

// Works in two passes: building the rows gives the image its size, then the callback paints them.
// Rows must come in unbuilt, because BuildRow appends chords and a second call would double them.
QImage RenderRows(TCommonVars& vars, std::vector<Row>& rows) {
  int width = 0, height = 0;
  for (Row& row : rows) {
    BuildRow(row, vars);
    width = std::max(width, row.width + LM);
    height += row.Height(vars);
  }
  constexpr double Zoom = 2;
  const QImage image = Render(width, height, Zoom, [&](TGraphics& g, TPen& pen) {
    int top = 0;
    for (const Row& row : rows) {
      // The note size is shared through vars and still holds the value of the last row built, so
      // it is set again before this row is drawn and measured.
      vars.SetNoteSize(row.plan.large);
      // The staff starts far enough down for the row's highest reach: with above at 15 it begins 6
      // + 15 = 21 below the row's top.
      const int ytop = top + Margin + row.above;
      pen.SetWidth(1);
      for (int k = 0; k < 5; ++k)
        g.DrawLine(pen, LM, StaffLineY(ytop, k), row.width, StaffLineY(ytop, k));
      for (const PlacedChord& p : row.chords) {
        // Chords draw from x 0, so the origin moves to the chord and back; without the way back
        // the shifts would add up.
        g.TranslateTransform(p.x, 0);
        p.chord->Draw(g, pen, ytop);
        g.TranslateTransform(-p.x, 0);
      }
      top += row.Height(vars);
    }
  });
  // Leaves vars at small notes, whatever size the last row had.
  vars.SetNoteSize(false);
  return image;
}

Item One(std::vector<int> numbers, int length) {
  std::vector<N> notes;
  for (const int n : numbers) notes.push_back({n, 0, length});
  return {notes};
}

// Chords of the same notes one after the other, for a beam.
Item BeamRun(std::vector<std::vector<int>> chords, int length) {
  // Each chord starts where the one before it ends: four chords of length L start at 0, L, 2L and
  // 3L.
  Item item;
  int start = 0;
  for (const auto& numbers : chords) {
    std::vector<N> notes;
    for (const int n : numbers) notes.push_back({n, start, length});
    item.push_back(notes);
    start += length;
  }
  return item;
}

// Chords, seconds, ledger lines above and below, dots, accidentals, two stems, note names.
std::vector<RowPlan> ChordRows() {
  std::vector<RowPlan> rows;
  for (const bool large : {false, true}) {
    // The last two items are written out because their notes differ in length, which gives a chord
    // two stems; One builds equal lengths only.
    rows.push_back({TClef::Treble,
                    large,
                    NoteNamesNone,
                    {One({60, 64, 67}, Q),
                     One({60, 62}, Q),
                     One({60, 62, 64}, Q / 2),
                     One({83, 84}, Q),
                     One({76, 77, 79, 81}, 2 * Q),
                     One({84}, Q),
                     One({88, 91}, 2 * Q),
                     One({93}, 4 * Q),
                     One({57}, Q),
                     One({53, 55}, 4 * Q),
                     One({67}, 3 * Q / 2),
                     One({72}, 3 * Q),
                     One({65}, 3 * Q / 4),
                     One({61, 68}, Q),
                     One({66, 78}, Q),
                     One({61, 66, 70}, 2 * Q),
                     {{{60, 0, Q}, {67, 0, 2 * Q}}},
                     {{{64, 0, Q / 2}, {71, 0, Q}, {74, 0, Q}}}}});
    rows.push_back({TClef::Bass,
                    large,
                    NoteNamesNone,
                    {One({43, 47, 50}, Q), One({48, 50}, Q), One({62, 64}, 2 * Q), One({33}, 4 * Q),
                     One({45}, 3 * Q / 2), One({42, 46}, Q)}});
    rows.push_back({TClef::Treble,
                    large,
                    NoteNamesLetters,
                    {One({60, 64, 67}, Q), One({60, 62}, Q), One({61, 70}, 3 * Q / 2),
                     One({72, 74}, Q), One({81}, Q)}});
  }
  return rows;
}

// Flags 1 to 3 in both directions, and beamed pairs, triples and quadruples.
std::vector<RowPlan> StemRows() {
  std::vector<RowPlan> rows;
  for (const bool large : {false, true}) {
    rows.push_back({TClef::Treble,
                    large,
                    NoteNamesNone,
                    {One({67}, Q / 2), One({67}, Q / 4), One({67}, Q / 8), One({67}, Q / 3),
                     One({77}, Q / 2), One({77}, Q / 4), One({77}, Q / 8), One({60, 62}, Q / 2),
                     One({83, 84}, Q / 4), One({67}, Q), One({72}, 2 * Q)}});
    // The dotted pairs are written out, as BeamRun gives its chords one length. 3 * Q / 4 and Q /
    // 4 together fill a quarter, just as two of Q / 2 do.
    rows.push_back({TClef::Treble,
                    large,
                    NoteNamesNone,
                    {BeamRun({{64}, {67}}, Q / 2),
                     BeamRun({{84}, {79}}, Q / 2),
                     {{{67, 0, 3 * Q / 4}}, {{69, 3 * Q / 4, Q / 4}}},
                     {{{81, 0, 3 * Q / 4}}, {{79, 3 * Q / 4, Q / 4}}},
                     BeamRun({{60, 77}, {60, 74}, {60}}, Q / 3),
                     BeamRun({{84}, {86}, {89}}, Q / 3),
                     BeamRun({{64}, {65}, {67}, {69}}, Q / 4),
                     BeamRun({{79}, {77}, {76}, {74}}, Q / 4),
                     BeamRun({{60, 64}, {62, 65}, {64, 67}, {65, 69}}, Q / 8)}});
    rows.push_back({TClef::Bass,
                    large,
                    NoteNamesNone,
                    {One({43}, Q / 2), One({55}, Q / 4), BeamRun({{43}, {47}}, Q / 2),
                     BeamRun({{55}, {52}, {53}, {50}}, Q / 4)}});
  }
  return rows;
}

// Row holds unique pointers and cannot be copied, so the rows are made empty in place and only the
// plans are copied in.
std::vector<Row> MakeRows(const std::vector<RowPlan>& plans) {
  std::vector<Row> rows(plans.size());
  for (size_t i = 0; i < plans.size(); ++i) rows[i].plan = plans[i];
  return rows;
}

TEST_F(ChordReferenceImageTest, HeadsLedgerLinesDotsAccidentalsAndNames) {
  auto rows = MakeRows(ChordRows());
  EXPECT_TRUE(MatchesReference(RenderRows(*vars, rows), "chords.png"));
}

// Each run is also checked by itself: BuildRow reports the ones that CanCreateBeam refuses, apart
// from the image comparison.
TEST_F(ChordReferenceImageTest, FlagsAndBeams) {
  auto rows = MakeRows(StemRows());
  EXPECT_TRUE(MatchesReference(RenderRows(*vars, rows), "stems-and-beams.png"));
}

}  // namespace
}  // namespace clefwarden

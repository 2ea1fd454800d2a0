// Aligning the tracks of a sheet by start time, breaking them into staffs and stacking the
// staffs into rows.
#include <gtest/gtest.h>

#include "tests/viewer/layout/LayoutFixture.h"
#include "viewer/layout/StaffRows.h"
#include "viewer/layout/SymbolWidths.h"

namespace {

using namespace clefwarden;
using namespace layout_fixtures;

// A symbol of a given time and width.
class TFixedSymbol : public TMusicSymbol {
 public:
  TFixedSymbol(int start, int width) : start_(start), min_(width), width_(width) {}
  int StartTime() const override { return start_; }
  int MinWidth() const override { return min_; }
  int Width() const override { return width_; }
  void SetWidth(int Value) override { width_ = Value; }
  int AboveStaff() const override { return 0; }
  int BelowStaff() const override { return 0; }
  void Draw(TGraphics&, TPen&, int) const override {}

 private:
  int start_;
  int min_;
  int width_;
};

// "b" a bar, "sN:W" a symbol at N of width W.
TSymbolList ListOf(const std::vector<std::pair<char, std::pair<int, int>>>& items) {
  TSymbolList list;
  for (const auto& [kind, item] : items) {
    if (kind == 'b')
      list.push_back(std::make_unique<TBarSymbol>(item.first));
    else
      list.push_back(std::make_unique<TFixedSymbol>(item.first, item.second));
  }
  return list;
}

// Measures of one fixed symbol each: bar, symbol, bar, ..., closing bar.
TSymbolList Measures(int count, int width = 20) {
  TSymbolList list;
  for (int m = 0; m < count; ++m) {
    list.push_back(std::make_unique<TBarSymbol>(m * M));
    list.push_back(std::make_unique<TFixedSymbol>(m * M, width));
  }
  list.push_back(std::make_unique<TBarSymbol>(count * M));
  return list;
}

std::vector<int> Widths(const TSymbolList& list) {
  std::vector<int> widths;
  for (const auto& symbol : list) widths.push_back(symbol->Width());
  return widths;
}

class Alignment : public LayoutFixture {
 protected:
  TKeySignature key{0, 0};
  TMidiOptions staffOptions;
  TTimeSignature time{4, 4, Q, 500000};
  void SetUp() override { staffOptions.time = &time; }
};

TEST_F(Alignment, EveryStartTimeTakesTheLargestWidthInEveryTrack) {
  struct TCase {
    const char* name;
    int first;  // widths of the two tracks' symbols at time 0
    int second;
    std::vector<int> firstAfter;
    std::vector<int> secondAfter;
  };
  for (const TCase& c : std::vector<TCase>{
           {"narrower first", 30, 50, {10, 50, 10}, {10, 50, 10}},
           {"narrower second", 50, 30, {10, 50, 10}, {10, 50, 10}},
           {"equal", 40, 40, {10, 40, 10}, {10, 40, 10}},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<TSymbolList> tracks;
    tracks.push_back(ListOf({{'b', {0, 0}}, {'s', {0, c.first}}, {'b', {M, 0}}}));
    tracks.push_back(ListOf({{'b', {0, 0}}, {'s', {0, c.second}}, {'b', {M, 0}}}));
    const TSymbolWidths widths(tracks, {});
    EXPECT_EQ(widths.GetExtraWidth(0, 0), std::max(c.second - c.first, 0));
    EXPECT_EQ(widths.GetExtraWidth(1, 0), std::max(c.first - c.second, 0));
    AlignTracks(tracks, widths, false);
    EXPECT_EQ(Widths(tracks[0]), c.firstAfter);
    EXPECT_EQ(Widths(tracks[1]), c.secondAfter);
  }
}

TEST_F(Alignment, ATrackLackingAStartTimeGetsABlankAsWideAsTheOthersSymbol) {
  // Chords at 0 and 480 in the first track, one long chord at 0 in the second.
  Build(FileOf(Q, {{{{0, Q, 72}, {Q, Q, 74}, {2 * Q, 2 * Q, 76}}}, {{{0, M, 60}}}}),
        [](TMidiOptions& o) { o.scrollVert = false; });
  EXPECT_EQ(SymbolsOf(1, true), "time bar@0 chord@0:60/whole blank@480 blank@960 bar@1920");
  const TSymbolList& first = sheet->Symbols()[0];
  const TSymbolList& second = sheet->Symbols()[1];
  ASSERT_EQ(first.size(), second.size());
  // Equal start times stand at equal x in both tracks.
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i]->StartTime(), second[i]->StartTime()) << i;
    EXPECT_EQ(first[i]->Width(), second[i]->Width()) << i;
  }
  EXPECT_EQ(second[3]->Width(), sheet->Widths()->MaxWidth(Q));
}

TEST_F(Alignment, ALyricCountsAtMost250AndBarsStayOutOfTheTable) {
  std::vector<TSymbolList> tracks;
  tracks.push_back(ListOf({{'b', {0, 0}}, {'s', {0, 30}}, {'s', {Q, 30}}, {'b', {M, 0}}}));
  TTrackLyrics lyrics;
  lyrics.push_back(std::make_unique<TLyricSymbolList>());
  lyrics[0]->push_back(std::make_unique<TLyricSymbol>(0, QString(60, u'W')));
  lyrics[0]->push_back(std::make_unique<TLyricSymbol>(Q, QStringLiteral("a")));
  ASSERT_GT((*lyrics[0])[0]->MinWidth(), TSymbolWidths::MaxLyricWidth);
  ASSERT_LT((*lyrics[0])[1]->MinWidth(), 30);
  const TSymbolWidths widths(tracks, lyrics);
  EXPECT_EQ(widths.MaxWidth(0), 250);
  EXPECT_EQ(widths.MaxWidth(Q), 30);
  EXPECT_EQ(widths.StartTimes(), (std::vector<int>{0, Q}));
  EXPECT_EQ(widths.GetExtraWidth(0, 0), 220);
}

TEST_F(Alignment, MeasureNumbersWidenTheBarsButNotTheTable) {
  const Bytes bytes = FileOf(Q, {{{{0, Q, 72}, {M, Q, 74}}}});
  auto adjust = [](bool measures) {
    return [measures](TMidiOptions& o) {
      o.twoStaffs = false;
      o.scrollVert = false;
      o.showMeasures = measures;
    };
  };
  Build(bytes, adjust(false));
  const std::vector<int> starts = sheet->Widths()->StartTimes();
  const std::vector<int> plain = Widths(sheet->Symbols()[0]);
  Build(bytes, adjust(true));
  EXPECT_EQ(sheet->Widths()->StartTimes(), starts);
  const std::vector<int> numbered = Widths(sheet->Symbols()[0]);
  ASSERT_EQ(numbered.size(), plain.size());
  const int NW = CommonVars().Note_Width();
  for (size_t i = 0; i < plain.size(); ++i) {
    const bool bar = dynamic_cast<const TBarSymbol*>(sheet->Symbols()[0][i].get()) != nullptr;
    EXPECT_EQ(numbered[i], plain[i] + (bar ? NW : 0)) << i;
  }
}

TEST_F(Alignment, TheHeaderIsAClefAndTheKeysSigns) {
  const int NW = CommonVars().Note_Width();
  const int NH = CommonVars().Note_Height();
  EXPECT_EQ(StaffHeaderWidth(TKeySignature(0, 0)), 3 * NW + 4 + 5);
  EXPECT_EQ(StaffHeaderWidth(TKeySignature(3, 0)), 3 * NW + 4 + 5 + 3 * (3 * NH / 2));
}

struct TBreakCase {
  const char* name;
  TSymbolList symbols;
  TLineBreaking breaking;
  // Per staff: the start time of its first symbol and the number of its symbols.
  std::vector<std::pair<int, size_t>> staffs;
  std::vector<int> firstMeasures;
};

TEST_F(Alignment, LineBreakingFollowsWidthMeasuresAndMeasureBoundaries) {
  TLineBreaking four;
  four.maxMeasures = 4;
  four.measureLength = M;
  TLineBreaking unlimited = LineBreakingFor(staffOptions, false, 0, M);
  TLineBreaking narrow;
  narrow.measureLength = M;
  std::vector<TBreakCase> cases;
  cases.push_back({"four measures per staff; the closing bar ends the last",
                   Measures(10),
                   four,
                   {{0, 8}, {4 * M, 8}, {8 * M, 5}},
                   {1, 5, 9}});
  cases.push_back(
      {"no limit: one staff on a sideways sheet", Measures(40), unlimited, {{0, 81}}, {1}});
  // 30 header + 10 bar + 37 symbols of 20 make 780; the 38th would reach the line.
  TSymbolList wide = ListOf({{'b', {0, 0}}});
  for (int i = 0; i < 45; ++i) wide.push_back(std::make_unique<TFixedSymbol>(i * 40, 20));
  wide.push_back(std::make_unique<TBarSymbol>(M));
  cases.push_back({"a measure wider than the line is cut",
                   std::move(wide),
                   narrow,
                   {{0, 38}, {37 * 40, 9}},
                   {1, 2}});
  // 30 header + 10 bar + ten of 50, a bar and four of 50 make 750: the line ends inside the
  // second measure and steps back to the bar that opens it.
  TSymbolList cut = ListOf({{'b', {0, 0}}});
  for (int m = 0; m < 2; ++m) {
    if (m == 1) cut.push_back(std::make_unique<TBarSymbol>(M));
    for (int k = 0; k < 10; ++k) cut.push_back(std::make_unique<TFixedSymbol>(m * M + k * 100, 50));
  }
  cut.push_back(std::make_unique<TBarSymbol>(2 * M));
  cases.push_back({"a line cut inside a measure steps back to its bar",
                   std::move(cut),
                   narrow,
                   {{0, 11}, {M, 12}},
                   {1, 2}});
  cases.push_back({"a symbol wider than the line stands alone",
                   ListOf({{'b', {0, 0}}, {'s', {0, 900}}, {'s', {Q, 10}}, {'b', {M, 0}}}),
                   narrow,
                   {{0, 1}, {0, 1}, {Q, 2}},
                   {1, 2, 2}});
  for (TBreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto staffs = BreakIntoStaffs(c.symbols, c.breaking, key, staffOptions, 0, 1);
    std::vector<std::pair<int, size_t>> shape;
    std::vector<int> firstMeasures;
    for (const auto& staff : staffs) {
      shape.emplace_back(staff->Symbols().front()->StartTime(), staff->Symbols().size());
      firstMeasures.push_back(staff->StartMeasureNumber());
    }
    EXPECT_EQ(shape, c.staffs);
    EXPECT_EQ(firstMeasures, c.firstMeasures);
    // Every symbol is shown exactly once, in order.
    size_t shown = 0;
    for (const auto& staff : staffs)
      for (const TMusicSymbol* symbol : staff->Symbols())
        EXPECT_EQ(symbol, c.symbols[shown++].get());
    EXPECT_EQ(shown, c.symbols.size());
  }
  EXPECT_EQ(unlimited.maxMeasures, 999);
  EXPECT_EQ(unlimited.maxLineWidth, 2000000);
}

TEST_F(Alignment, TracksWithFiveThreeAndFourStaffsGiveFiveRows) {
  std::vector<TSymbolList> tracks;
  for (int count : {5, 3, 4}) tracks.push_back(Measures(count));
  TLineBreaking one;
  one.maxMeasures = 1;
  one.measureLength = M;
  std::vector<TstaffVertRange> rows;
  const auto staffs = MakeStaffRows(tracks, one, key, staffOptions, rows);
  std::vector<int> trackOrder;
  for (const auto& staff : staffs) trackOrder.push_back(staff->Track());
  EXPECT_EQ(trackOrder, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 2, 0}));
  ASSERT_EQ(rows.size(), 5u);
  std::vector<std::pair<int, int>> spans;
  for (const TstaffVertRange& row : rows) spans.emplace_back(row.fromStaff, row.toStaff);
  EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 2}, {3, 5}, {6, 8}, {9, 10}, {11, 11}}));
  // A staff ends where its track's next staff starts; the last keeps its own end.
  EXPECT_EQ(staffs[0]->EndTime(), staffs[3]->StartTime());
  EXPECT_EQ(staffs[10]->EndTime(), 4 * M);
  EXPECT_EQ(rows[3].startTime, 3 * M);
  EXPECT_EQ(rows[3].endTime, 4 * M);
  EXPECT_EQ(rows[4].startTime, 4 * M);
  EXPECT_EQ(rows[4].endTime, 5 * M);
}

TEST_F(Alignment, TheLyricIntervalHidesEmptyMeasuresAtTheHeadOfALine) {
  // Lyrics from 0, notes only from the third measure: the two measures before stand as one
  // whole rest. The empty fourth measure follows notes and is shown.
  Build(
      FileOf(Q, {{{{2 * M, Q, 72}, {2 * M + Q, Q, 74}, {4 * M, Q, 76}}, {{0, "a"}, {4 * M, "b"}}}}),
      [](TMidiOptions& o) {
        o.twoStaffs = false;
        o.showLyricsIntervalOnly = true;
      });
  ASSERT_EQ(sheet->Staffs().size(), 1u);
  EXPECT_EQ(StaffSymbols(0),
            "rest@-1:whole bar@3840 chord@3840:72/quarter chord@4320:74/quarter "
            "rest@4800:half bar@5760 rest@5760:whole bar@7680 chord@7680:76/quarter "
            "rest@8160:quarter rest@8640:half bar@9600");
}

TEST_F(Alignment, TheLyricIntervalShowsNoLineOfEmptyMeasures) {
  // One measure per line: the first track's empty fifth measure opens no line of its own but
  // stands as a rest before the sixth; the second track has notes in its third measure only.
  Build(
      FileOf(Q, {{{{2 * M, Q, 72}, {4 * M, Q, 76}}, {{0, "a"}, {4 * M, "b"}}}, {{{2 * M, Q, 60}}}}),
      [](TMidiOptions& o) {
        o.showLyricsIntervalOnly = true;
        o.numMeasuresPerStaff = 1;
      });
  std::vector<int> tracks;
  for (const auto& staff : sheet->Staffs()) tracks.push_back(staff->Track());
  EXPECT_EQ(tracks, (std::vector<int>{0, 1, 0}));
  ASSERT_EQ(sheet->StaffVertRanges().size(), 2u);
  EXPECT_EQ(StaffSymbols(2),
            "rest@5760:whole bar@7680 chord@7680:76/quarter rest@8160:quarter rest@8640:half "
            "bar@9600");
}

}  // namespace

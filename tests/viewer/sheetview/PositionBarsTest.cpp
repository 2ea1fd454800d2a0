// The playing-position and loop bars: where a pulse time stands in a staff, the pixels a bar
// saves and puts back, the lyric dialog that holds the bar, zoom, painting again, rows that
// scroll into view, and how far the scroll box follows the bar.
#include <QScrollBar>
#include <memory>

#include "tests/viewer/sheetview/PanelFixture.h"
#include "viewer/sheetview/LyricEditing.h"
#include "viewer/sheetview/PositionBarPlaces.h"
#include "viewer/symbols/BarSymbol.h"

namespace {

using namespace clefwarden;
using namespace sheet_fixtures;

class PositionBars : public PanelFixture {
 protected:
  // The sheet image's rows [top, top + height) as the panel now holds and shows them.
  QImage Rows(int top, int height) {
    return panel->SheetImage()->CopyPixels(QRect(0, top, panel->SheetImage()->width(), height));
  }
  QImage TopRows() { return Rows(0, ViewHeight()); }
  const TstaffVertRange& Row(size_t n) const { return panel->Notes().StaffVertRanges().at(n); }
  // A time inside row n, one quarter after its start.
  int TimeInRow(size_t n) const { return Row(n).startTime + 96; }
};

TEST_F(PositionBars, PlaceOfATimeInAStaff) {
  Build(OneTrackTwoStaffs());  // the drawing resources the step-back reads
  const int blankBack = 2 * CommonVars().Note_Height() + (3 * CommonVars().Note_Height()) / 4;
  // Blanks at 0 (10 wide), 10 (20 wide), a bar at 20 (5 wide), blanks at 20 (30) and 40 (7).
  std::vector<std::unique_ptr<TMusicSymbol>> owned;
  owned.push_back(std::make_unique<TBlankSymbol>(0, 10));
  owned.push_back(std::make_unique<TBlankSymbol>(10, 20));
  owned.push_back(std::make_unique<TBarSymbol>(20));
  owned[2]->SetWidth(5);
  owned.push_back(std::make_unique<TBlankSymbol>(20, 30));
  owned.push_back(std::make_unique<TBlankSymbol>(40, 7));
  std::vector<TMusicSymbol*> staff;
  for (auto& s : owned) staff.push_back(s.get());
  const struct {
    int pulse;
    int x;
  } cases[] = {
      {-5, 0},             // before the first symbol
      {5, 10},             // inside the first
      {10, 30},            // the second; the bar after it waits for the symbol behind it
      {20, 65},            // the bar is passed with the symbol that starts with it
      {39, 65}, {40, 72},  // the last symbol: its whole width
      {99, 72},
  };
  for (const auto& c : cases) {
    const TStaffPlace place = PlaceInStaff(staff, c.pulse);
    EXPECT_EQ(place.x, c.x) << c.pulse;
    EXPECT_EQ(place.w, blankBack) << c.pulse;
  }
  // A bar at the end of the list stops the walk at the symbol before it.
  const std::vector<TMusicSymbol*> endsWithBar{owned[0].get(), owned[2].get()};
  EXPECT_EQ(PlaceInStaff(endsWithBar, 20).x, 10);
  // Other symbols step back by their least width.
  const std::vector<TMusicSymbol*> barFirst{owned[2].get()};
  EXPECT_EQ(PlaceInStaff(barFirst, 0).w, owned[2]->MinWidth());
  EXPECT_EQ(PlaceInStaff({}, 0).x, 0);
}

TEST_F(PositionBars, MovingAndHidingPutTheSheetBackPixelForPixel) {
  Build(LongSong(30));
  const QImage before = TopRows();
  panel->LocatePositionBar(TimeInRow(0), false, false);
  EXPECT_EQ(panel->GetPositionBarLocation(), TimeInRow(0));
  const QImage first = TopRows();
  EXPECT_GT(DifferingPixels(before, first), 0) << "the bar is drawn";

  panel->LocatePositionBar(TimeInRow(1), false, false);
  const QImage second = TopRows();
  // Where the first bar stood, the sheet is back as it was.
  const TPlayingPositionInfo& info = panel->LastPlayingPosInfo();
  EXPECT_EQ(info.loc_Y, Row(1).top);
  const QRect firstPlace(0, 0, second.width(), Row(1).top);
  EXPECT_EQ(second.copy(firstPlace), before.copy(firstPlace));
  EXPECT_NE(second, before);

  panel->LocatePositionBar(-1, false, false);
  EXPECT_EQ(TopRows(), before);
  EXPECT_EQ(panel->GetPositionBarLocation(), -1);
}

TEST_F(PositionBars, ATimeAtOrPastTheLastRowsEndShowsNoBar) {
  Build(LongSong(4));
  const QImage before = TopRows();
  const int end = panel->Notes().StaffVertRanges().back().endTime;
  for (const int past : {end, end + 500}) {
    panel->LocatePositionBar(TimeInRow(0), false, false);
    ASSERT_NE(TopRows(), before);
    panel->LocatePositionBar(past, false, false);
    EXPECT_EQ(TopRows(), before) << past;
    EXPECT_EQ(panel->GetPositionBarLocation(), past);
  }
}

TEST_F(PositionBars, WhileTheLyricDialogIsShownThePlayerLeavesTheBar) {
  Build(LongSong(30));
  QWidget dialog;
  panel->SetLyricDialog(&dialog);
  panel->LocatePositionBar(TimeInRow(0), false, false);
  const QImage withBar = TopRows();
  dialog.show();
  panel->LocatePositionBar(TimeInRow(1), true, true);
  EXPECT_EQ(panel->GetPositionBarLocation(), TimeInRow(0));
  EXPECT_EQ(TopRows(), withBar);
  // Lyric editing shows its place all the same.
  panel->LocatePositionBarForEditing(TimeInRow(1));
  EXPECT_EQ(panel->GetPositionBarLocation(), TimeInRow(1));
  dialog.hide();
  panel->LocatePositionBar(TimeInRow(2), false, false);
  EXPECT_EQ(panel->GetPositionBarLocation(), TimeInRow(2));
}

TEST(PositionBarLine, TwoPixelsWideAtAnyZoomWithinTheSavedPixels) {
  TCommonVars vars;
  const QRgb white = QColor(Qt::white).rgb();
  // The pen's own red against white: full coverage.
  const double full = 255 -
                      qRed(ArgbColor(vars.Pen_Blue().GetColor()).rgb()) *
                          qAlpha(vars.Pen_Blue().GetColor()) / 255.0 -
                      255 * (1 - qAlpha(vars.Pen_Blue().GetColor()) / 255.0);
  for (const double zoom : {1.0, 1.3, 1.5, 2.0}) {
    for (const int left : {100, 101}) {
      QImage image(400, 200, QImage::Format_RGB32);
      image.fill(Qt::white);
      const TBarRect bar{left, 10, left + 2, 60};
      {
        QPainter painter(&image);
        DrawBarLine(painter, bar, zoom);
      }
      const QRect saved = BarBackgroundRect(bar, zoom, 2);
      EXPECT_EQ(saved.width(), 4);
      const int row = int(30 * zoom);
      double coverage = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          if (image.pixel(x, y) == white) continue;
          ASSERT_TRUE(saved.contains(x, y)) << zoom << " " << left << ": " << x << "," << y;
          if (y == row) coverage += (255 - qRed(image.pixel(x, y))) / full;
        }
      EXPECT_NEAR(coverage, 2.0, 0.1) << zoom << " " << left;
    }
  }
}

TEST_F(PositionBars, AtZoomOneAndAHalfTheSavedPixelsAreFourWide) {
  Resize(1244);
  ASSERT_DOUBLE_EQ(panel->Zoom(), 1.5);
  Build(LongSong(30));
  const QImage before = TopRows();
  panel->LocatePositionBar(TimeInRow(0), false, false);
  const QImage& saved = panel->PositionBarBackground();
  EXPECT_EQ(saved.width(), 4);
  const TPlayingPositionInfo& info = panel->LastPlayingPosInfo();
  EXPECT_EQ(info.zoom, 1.5);
  // Every pixel the bar changed lies within the saved ones.
  const QRect savedAt(RoundEven(info.loc_X * 1.5) - 1, RoundEven(info.loc_Y * 1.5), saved.width(),
                      saved.height());
  const QImage after = TopRows();
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (after.pixel(x, y) != before.pixel(x, y)) {
        ASSERT_TRUE(savedAt.contains(x, y)) << x << "," << y;
      }
}

TEST_F(PositionBars, PaintingAgainPlacesTheBarsAtTheNewZoom) {
  Build(LongSong(30));
  panel->LocatePositionBar(TimeInRow(1), false, false);
  panel->LocateBeginEndBar(TimeInRow(0), TimeInRow(2));
  Resize(1244);
  EXPECT_EQ(panel->LastPlayingPosInfo().pulseTime, TimeInRow(1));
  EXPECT_EQ(panel->LastPlayingPosInfo().zoom, 1.5);
  EXPECT_EQ(panel->LastBeginPosInfo().zoom, 1.5);
  EXPECT_EQ(panel->LastEndPosInfo().pulseTime, TimeInRow(2));
  EXPECT_GT(DifferingPixels(TopRows(), WholeSheet().copy(0, 0, TopRows().width(), ViewHeight())), 0)
      << "the bars stand on the new painting";
  // Hiding them leaves exactly the fresh painting.
  panel->LocatePositionBar(-1, false, false);
  panel->LocateBeginEndBar(-1, -1);
  EXPECT_EQ(DifferingPixels(TopRows(), WholeSheet().copy(0, 0, TopRows().width(), ViewHeight())),
            0);
}

// Every track in view while lyrics are edited: the bars run through the lyric lines of the
// upper staffs of a row. A lyric changed under them is not painted over when they move on.
TEST_F(PositionBars, ALyricChangedUnderTheBarsStaysChangedWhenTheyMoveOn) {
  Build(FourTracksWithLyrics(), QStringLiteral("song.mid"), true);
  panel->LocateBeginEndBar(0, 192);
  panel->LocatePositionBar(0, false, false);
  int staff = 0, symbol = -1, t = 0, x = 0;
  ASSERT_TRUE(panel->LyricEditing().GetNextSymbolInfo(0, -1, staff, symbol, t, x));
  ASSERT_EQ(t, 0);
  panel->LyricEditing().ApplyLyric(staff, symbol, QByteArray("a"), 0);
  panel->LocatePositionBar(96, false, false);
  panel->LocateBeginEndBar(96, 192);
  const int height = panel->SheetImage()->height();
  EXPECT_GT(DifferingPixels(Rows(0, height), WholeSheet()), 0) << "the bars stand on the sheet";
  panel->LocatePositionBar(-1, false, false);
  panel->LocateBeginEndBar(-1, -1);
  EXPECT_EQ(DifferingPixels(Rows(0, height), WholeSheet()), 0);
}

TEST_F(PositionBars, RowsScrolledIntoViewShowTheBarWhereItStands) {
  Resize(1084);
  Build(LongSong(60));
  const size_t far = panel->Notes().StaffVertRanges().size() - 2;
  const int y = RoundEven(Row(far).top * panel->Zoom());
  ASSERT_GT(y, 3 * ViewHeight()) << "the row lies outside the rows the image holds";
  const QImage clean = Rows(y, 200);
  panel->LocatePositionBar(TimeInRow(far), false, false);
  EXPECT_EQ(Bar()->value(), 0) << "no scrolling asked";
  EXPECT_NE(Rows(y, 200), clean);
  Bar()->setValue(std::min(y, Bar()->maximum()));
  EXPECT_NE(Rows(y, 200), clean) << "painted afresh with the bar";
  Bar()->setValue(0);
  panel->LocatePositionBar(-1, false, false);
  Bar()->setValue(std::min(y, Bar()->maximum()));
  EXPECT_EQ(Rows(y, 200), clean);
}

TEST_F(PositionBars, AutoScrollBringsTheBarIntoView) {
  Resize(1084);
  Build(LongSong(120));
  const size_t row = 10;
  panel->LocatePositionBar(TimeInRow(row), true, false);
  const int expected = RoundEven((Row(row).top - CommonVars().Note_Height()) * panel->Zoom());
  EXPECT_EQ(Bar()->value(), std::min(expected, Bar()->maximum()));
  // Gradually, a bar far below moves the view a third of the way.
  Bar()->setValue(0);
  panel->LocatePositionBar(TimeInRow(row + 1), true, true);
  const int distance = RoundEven((Row(row + 1).top - CommonVars().Note_Height()) * panel->Zoom());
  EXPECT_EQ(Bar()->value(), distance / 3);
}

TEST(PositionBarScroll, GradualStepsDownwardAndAtOnceUpward) {
  const TScrollMetrics m{1.0, 40, 8};
  TScrollState vertical;
  vertical.verticalShown = true;
  vertical.panelWidth = 800;
  const struct {
    int v, y;
    bool gradual;
    int expected;
  } cases[] = {
      {0, 400, true, 133},    // beyond 8 staff heights: a third
      {0, 100, true, 16},     // beyond 3 note heights: 2 note heights
      {0, 20, true, 20},      // near: all the way
      {500, 100, true, 100},  // above the view: at once
      {0, 400, false, 400},  {300, 300, true, 300},
  };
  for (const auto& c : cases) {
    vertical.v = c.v;
    const TScrollTarget t = ScrollToBar(vertical, true, m, 0, c.y, c.gradual);
    EXPECT_FALSE(t.h) << c.y;
    ASSERT_TRUE(t.v) << c.y;
    EXPECT_EQ(*t.v, c.expected) << c.v << " " << c.y;
  }
  // The zoom scales the steps: at 2.0 a bar 100 below moves the view by 2 note heights of 16.
  vertical.v = 0;
  EXPECT_EQ(*ScrollToBar(vertical, true, {2.0, 40, 8}, 0, 100, true).v, 32);

  TScrollState sideways;
  sideways.horizontalShown = true;
  sideways.panelWidth = 1000;
  const struct {
    int h, x;
    bool gradual;
    int expected;
  } across[] = {
      {0, 900, true, 166},  // beyond 65 %: a third of the way to 40 %
      {0, 500, true, 16},   // beyond 40 %: a sixth
      {500, 100, true, 0},  // to the left: at once, never below 0
      {0, 900, false, 500},
  };
  for (const auto& c : across) {
    sideways.h = c.h;
    const TScrollTarget t = ScrollToBar(sideways, false, m, c.x, 0, c.gradual);
    ASSERT_TRUE(t.h) << c.x;
    EXPECT_EQ(*t.h, c.expected) << c.h << " " << c.x;
  }
  EXPECT_FALSE(ScrollToBar(TScrollState{}, true, m, 0, 400, true).v) << "no scroll bar shown";
}

TEST_F(PositionBars, LoopBarsStandLeftOfThePositionBarAndHideCleanly) {
  Build(LongSong(30));
  const QImage before = TopRows();
  const int at = TimeInRow(0);
  panel->LocatePositionBar(at, false, false);
  const QImage withPosition = TopRows();
  panel->LocateBeginEndBar(at, TimeInRow(1));
  EXPECT_EQ(panel->LastBeginPosInfo().loc_X, panel->LastPlayingPosInfo().loc_X - 5);
  EXPECT_EQ(panel->LastBeginPosInfo().loc_Y, panel->LastPlayingPosInfo().loc_Y);
  EXPECT_EQ(panel->LastEndPosInfo().loc_Y, Row(1).top);
  EXPECT_NE(TopRows(), withPosition);
  // The same range again changes nothing; hiding both puts both places back.
  const QImage withLoop = TopRows();
  panel->LocateBeginEndBar(at, TimeInRow(1));
  EXPECT_EQ(TopRows(), withLoop);
  panel->LocateBeginEndBar(-1, -1);
  EXPECT_EQ(TopRows(), withPosition);
  panel->LocatePositionBar(-1, false, false);
  EXPECT_EQ(TopRows(), before);

  // Moving only the end restores only the end's place.
  panel->LocateBeginEndBar(TimeInRow(0), TimeInRow(1));
  panel->LocateBeginEndBar(TimeInRow(0), -1);
  const QImage beginOnly = TopRows();
  const QRect secondRow(0, Row(1).top, before.width(), Row(1).bottom - Row(1).top);
  EXPECT_EQ(beginOnly.copy(secondRow), before.copy(secondRow));
  EXPECT_NE(beginOnly, before);
}

}  // namespace

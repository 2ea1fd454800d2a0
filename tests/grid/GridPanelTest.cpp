// The painted grid: where the cells stand and what a click on them does.
#include <QImage>
#include <QTest>
#include <QToolTip>

#include "grid/GridPanel.h"
#include "tests/grid/GridFixture.h"

namespace grid_test {
namespace {

int RowTop(int t) {
  return t <= 4 ? 32 + (t - 1) * 26 : 158 + (t - 5) * 26;
}

// A cell's rectangle in the panel, worked out from the layout of the rows, boxes and steps.
QRect ExpectedRect(int n) {
  const bool offBeat = n >= 1536;
  const int m = offBeat ? n - 1536 : n;
  const int box = offBeat ? m / 64 + 1 : m / 192 + 1;
  const int track = offBeat ? (m % 64) / 16 + 5 : (m % 192) / 16 + 1;
  const int step = m % 16 + 1;
  const int x = 14 + (box - 1) * 134 + (step - 1) * 8;
  const int top = RowTop(track);
  if (offBeat) return {x + 4, top + 10, 4, 16};
  const bool tall = step == 1 || step == 5 || step == 9 || step == 13;
  const int width = (track >= 5 && track <= 8) ? 4 : 7;
  return {x, top + (tall ? 8 : 10), width, tall ? 18 : 16};
}

QPoint Center(int n) {
  return ExpectedRect(n).center();
}

TEST_F(Grid, PanelDrawsEveryCellInItsPlace) {
  const QImage img = f->GridPanel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(img.size(), QSize(1100, 368));
  long cadetArea = 0, tomatoArea = 0;
  for (int n = 0; n < 2048; ++n) {
    const QRect r = ExpectedRect(n);
    const QRgb want = n < 1536 ? kCadet : kTomato;
    (n < 1536 ? cadetArea : tomatoArea) += r.width() * r.height();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        ASSERT_EQ(img.pixel(x, y), want)
            << song::CellName(n).toStdString() << " at " << x << "," << y;
  }
  long cadetPixels = 0, tomatoPixels = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      cadetPixels += img.pixel(x, y) == kCadet;
      tomatoPixels += img.pixel(x, y) == kTomato;
    }
  // Nothing else in the panel has a cell's colour: 1536 and 512 cells of exactly these sizes.
  EXPECT_EQ(cadetPixels, cadetArea);
  EXPECT_EQ(tomatoPixels, tomatoArea);
}

TEST_F(Grid, ClickOnACellTogglesItAndInACopyOrPasteModeOnABoxGoesToTheClipboard) {
  TGridPanel* panel = f->GridPanel;
  int boxClicks = 0, lastBox = -1;
  f->BoxPanelClick = [&](int tag) {
    ++boxClicks;
    lastBox = tag;
  };
  QTest::mouseClick(panel, Qt::LeftButton, {}, Center(16));
  EXPECT_EQ(cells().Color(16), kYellow);
  QTest::mouseClick(panel, Qt::LeftButton, {}, Center(1600));
  EXPECT_EQ(cells().Color(1600), kFuchsia);
  QTest::mouseClick(panel, Qt::LeftButton, {}, Center(song::MainCellNr(6, 4, 9)));
  EXPECT_EQ(cells().Color(song::MainCellNr(6, 4, 9)), kAqua);
  QTest::mouseClick(panel, Qt::RightButton, {}, Center(0));
  EXPECT_EQ(cells().Color(0), kCadet);
  EXPECT_EQ(boxClicks, 0);

  // The holder's edge beside a cell of track 1 is no cell and no box panel.
  QTest::mouseClick(panel, Qt::LeftButton, {}, ExpectedRect(0).topRight() + QPoint(1, 0));
  EXPECT_EQ(cells().Color(0), kCadet);
  EXPECT_EQ(cells().Color(1), kCadet);
  EXPECT_EQ(boxClicks, 0);

  // Beside the cells a box panel takes no click without a copy or paste mode; in one it takes
  // the clicks of its whole box, cells included, and no cell toggles: the label strip of track
  // 5, box 2, the free end of track 12, box 8, and a cell of track 1, box 3.
  const QPoint strip(14 + 134 + 20, RowTop(5) + 3);
  QTest::mouseClick(panel, Qt::LeftButton, {}, strip);
  EXPECT_EQ(boxClicks, 0);
  for (auto [copy, paste] : {std::pair{true, false}, std::pair{false, true}}) {
    SCOPED_TRACE(copy);
    boxClicks = 0;
    panel->SetBoxModes(copy, paste);
    QTest::mouseClick(panel, Qt::LeftButton, {}, strip);
    EXPECT_EQ(lastBox, 16);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(14 + 7 * 134 + 130, RowTop(12) + 20));
    EXPECT_EQ(lastBox, 95);
    const int cell = song::MainCellNr(1, 3, 2);
    // A double click: press, release, double click, release.
    QTest::mouseClick(panel, Qt::LeftButton, {}, Center(cell));
    QTest::mouseDClick(panel, Qt::LeftButton, {}, Center(cell));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, Center(cell));
    EXPECT_EQ(lastBox, grid::BoxTag(1, 3));
    EXPECT_EQ(cells().Color(cell), kCadet);
    EXPECT_EQ(boxClicks, 3);
  }
  panel->SetBoxModes(false, false);

  // A double click reaches a widget as press, release, double click, release: the cell is
  // toggled, then emptied, and the last release clicks nothing.
  SetNote(32, kLime, 60, "C4", 1);
  QTest::mouseClick(panel, Qt::LeftButton, {}, Center(32));
  EXPECT_EQ(cells().Color(32), kFuchsia);
  QTest::mouseDClick(panel, Qt::LeftButton, {}, Center(32));
  EXPECT_EQ(cells().Color(32), kCadet);
  EXPECT_EQ(cells().Hint(32), "");
  QTest::mouseRelease(panel, Qt::LeftButton, {}, Center(32));
  EXPECT_EQ(cells().Color(32), kCadet);
  f->BoxPanelClick = nullptr;
}

TEST_F(Grid, WrittenNotesShowTheirNameAsTooltip) {
  auto tipAt = [&](int n) {
    QHelpEvent e(QEvent::ToolTip, Center(n), f->GridPanel->mapToGlobal(Center(n)));
    QCoreApplication::sendEvent(f->GridPanel, &e);
    return QToolTip::text();
  };
  SetNote(16, kLime, 64, "E4", 0);
  EXPECT_EQ(tipAt(17), "");  // an empty cell has no name
  EXPECT_EQ(tipAt(16), "E4");
}

}  // namespace
}  // namespace grid_test

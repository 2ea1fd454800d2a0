// The print command on a sheet: nothing without a file, the dialog's page range, one job per
// page to a printer and one document to a file, and what every page shows.
#include <gtest/gtest.h>

#include "tests/viewer/print/PrintFixture.h"

namespace {

using namespace clefwarden;
using namespace print_fixtures;
using namespace sheet_fixtures;

class PrintCommand : public PrintFixture {
 protected:
  // Twelve staffs of about 60, three rows of four tracks, on pages whose staffs' area is 314
  // high: a row on each page.
  void BuildThreePages() {
    target.page = QRect(0, 0, 4960, 2000);
    Build(LongSong(16));
    ASSERT_EQ(GetTotalPages(panel->Notes(), target.page), 3);
  }
};

TEST_F(PrintCommand, DoesNothingWithoutAFile) {
  print.MenuPrintClick();
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
  EXPECT_TRUE(target.jobs.empty());
}

TEST_F(PrintCommand, TheDialogOffersAllPagesAndPrintsEachAsAJob) {
  BuildThreePages();
  QueueDialog({});
  print.MenuPrintClick();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].minPage, 1);
  EXPECT_EQ(offered[0].maxPage, 3);
  EXPECT_EQ(offered[0].range, QAbstractPrintDialog::AllPages);
  EXPECT_EQ(target.jobs, (std::vector<std::vector<int>>{{1}, {2}, {3}}));
}

TEST_F(PrintCommand, TheChosenRangeIsPrinted) {
  BuildThreePages();
  QueueRange(2, 3);
  print.MenuPrintClick();
  EXPECT_EQ(target.jobs, (std::vector<std::vector<int>>{{2}, {3}}));

  // A range past the last page stops at it.
  target.jobs.clear();
  QueueRange(3, 7);
  print.MenuPrintClick();
  EXPECT_EQ(target.jobs, (std::vector<std::vector<int>>{{3}}));
}

TEST_F(PrintCommand, EveryRowPrintsWholeOnOnePage) {
  BuildThreePages();
  const std::vector<int> heights = PrintStaffHeights(panel->Notes());
  ASSERT_EQ(heights.size(), 12u);
  ASSERT_EQ(PrintRows(panel->Notes()), TPrintRows(3, 4));
  // Filled staff by staff, page 2 would take five staffs and split the third row.
  const int e = PrintGeometryFor(target.page.size()).usableHeight;
  ASSERT_EQ(PlanPage(heights, {}, e, 2).staffs.size(), 5u);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    std::vector<int> staffs;
    for (const TPlacedStaff& placed : PlanPage(heights, PrintRows(panel->Notes()), e, page).staffs)
      staffs.push_back(placed.staff);
    const int first = 4 * (page - 1);
    EXPECT_EQ(staffs, (std::vector<int>{first, first + 1, first + 2, first + 3}));
  }
}

TEST_F(PrintCommand, ACancelledDialogPrintsNothing) {
  BuildThreePages();
  dialogs.QueueModal([](QDialog& dialog) { dialog.reject(); });
  print.MenuPrintClick();
  EXPECT_EQ(dialogs.modalTexts, QStringList{QStringLiteral("Print")});
  EXPECT_TRUE(target.jobs.empty());
}

TEST_F(PrintCommand, ToAFileThePagesMakeOneDocument) {
  BuildThreePages();
  target.toFile = true;
  QueueRange(2, 3);
  print.MenuPrintClick();
  EXPECT_EQ(target.jobs, (std::vector<std::vector<int>>{{2, 3}}));
}

TEST_F(PrintCommand, AStaffTallerThanAPageGetsOnePage) {
  // A staffs' area of 54: every staff of the two-staff piano part (two pairs) is too tall.
  target.page = QRect(0, 0, 4960, 400);
  Build(OneTrackTwoStaffs());
  ASSERT_EQ(PrintRows(panel->Notes()), (TPrintRows{2, 2}));
  EXPECT_EQ(GetTotalPages(panel->Notes(), target.page), 3);
  QueueDialog({});
  print.MenuPrintClick();
  EXPECT_EQ(target.jobs, (std::vector<std::vector<int>>{{1}, {2}, {3}}));
  // The pairs stand from the top of their pages, cut at the bottom.
  EXPECT_FALSE(AllWhite(target.Rendered(1)));
  EXPECT_FALSE(AllWhite(target.Rendered(2)));
}

// Ink of a rendered page inside a band of rows (in device pixels / 10).
TInk InkInRows(const QImage& image, int top, int bottom) {
  return InkOf(image.copy(0, top, image.width(), bottom - top));
}

TEST_F(PrintCommand, EveryPageIsWhitePaperWithItsNumberAtTheSamePlace) {
  BuildThreePages();
  QueueDialog({});
  print.MenuPrintClick();
  ASSERT_EQ(target.pictures.size(), 3u);
  const QPointF number = PageNumberOrigin(target.page) / 10;
  const double d = PrintGeometryFor(target.page.size()).drawScale / 10;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const QImage page = target.Rendered(i);
    // Nothing is left unpainted: the page was filled white.
    int unpainted = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        unpainted += page.pixel(x, y) == QColor(Qt::gray).rgb();
    EXPECT_EQ(unpainted, 0);
    // The number's line, below the staffs' area: ink only where the number stands.
    const TInk bottom = InkInRows(page, int(number.y()), int(number.y() + 13 * d));
    EXPECT_GT(bottom.dark, 0);
    EXPECT_GE(bottom.left, int(number.x()));
    EXPECT_LE(bottom.right, int(number.x() + 25 * d));
    EXPECT_LT(bottom.right, page.width());
    // The title's first rows, above the staffs: only on page 1.
    const TInk title = InkInRows(page, int(40 * d), int(49 * d));
    EXPECT_EQ(title.dark > 0, i == 0);
  }
}

TEST_F(PrintCommand, APageLeavesThePainterAsItFoundIt) {
  Build(OneTrackTwoStaffs());
  QImage image(496, 702, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.scale(0.1, 0.1);
  painter.translate(5, 7);
  const QTransform before = painter.transform();
  TTitleFont font;
  DoPrint(painter, panel->Notes(), 1, target.page, font);
  EXPECT_EQ(painter.transform(), before);
  EXPECT_FALSE(painter.hasClipping());
}

}  // namespace

// The page arithmetic of printing: scale and usable height from the paper, the page filling
// row by row, pages beyond the last, rows taller than a page, and the title.
#include <gtest/gtest.h>

#include <numeric>

#include "viewer/print/PrintPages.h"

namespace {

using namespace clefwarden;

struct TGeometryRow {
  QSize page;
  double scale;
  int usableHeight;
};

TEST(PrintGeometry, ScaleAndUsableHeightFollowThePaper) {
  const TGeometryRow rows[] = {
      {{4960, 7016}, 6.15, 1129},
      {{840, 1190}, 1.0, 1120},
      // (1000 - 70) / 1.2 = 775 exactly; (1003 - 70) / 1.2 = 777.5 rounds to the even 778.
      {{1000, 1000}, 1.2, 775},
      {{1000, 1003}, 1.2, 778},
  };
  for (const TGeometryRow& row : rows) {
    SCOPED_TRACE(row.page.width());
    const TPrintGeometry geometry = PrintGeometryFor(row.page);
    EXPECT_DOUBLE_EQ(geometry.scale, row.scale);
    EXPECT_EQ(geometry.usableHeight, row.usableHeight);
  }
}

TEST(PrintGeometry, EverythingDrawnStaysOnThePaper) {
  for (const QSize page :
       {QSize(4960, 7016), QSize(9921, 14031), QSize(7016, 4960), QSize(5100, 6600)}) {
    SCOPED_TRACE(page.width());
    const TPrintGeometry geometry = PrintGeometryFor(page);
    const double d = geometry.drawScale;
    EXPECT_GT(d, 0.0);
    EXPECT_LE(d, geometry.scale);
    // Staffs reach 20 + 800 across; the staffs' area ends at 50 + e, the number's line 12
    // below that and its bottom margin 20 below the area.
    EXPECT_LE((PrintLeftMargin + PrintPageWidth + PrintRightMargin) * d, page.width() + 0.5);
    EXPECT_LE((geometry.usableHeight + PrintTopMargin + PrintBottomMargin) * d,
              page.height() + 0.5);
  }
}

// Page of each staff, read back from the plans of all pages.
std::vector<int> PagesOfStaffs(const std::vector<int>& heights, const TPrintRows& rows, int e) {
  std::vector<int> pages(heights.size(), 0);
  const int total = TotalPrintPages(heights, rows, e);
  for (int page = 1; page <= total; ++page)
    for (const TPlacedStaff& placed : PlanPage(heights, rows, e, page).staffs)
      pages[size_t(placed.staff)] = page;
  return pages;
}

TEST(PrintFilling, StaffsFillAPageWhileTheyStayBelowTheUsableHeight) {
  const int e = 1129;
  struct TRow {
    std::vector<int> heights;
    std::vector<int> pages;
  };
  const TRow rows[] = {
      // Page 1 holds less than e - 40 = 1089: 1088 fits, 1089 does not.
      {{1000, 88}, {1, 1}},
      {{1000, 89}, {1, 2}},
      // Later pages hold less than e.
      {{1000, 500, 628, 1}, {1, 2, 2, 3}},
      {{1000, 500, 628}, {1, 2, 2}},
      {{200, 200, 200, 200, 200, 200, 200}, {1, 1, 1, 1, 1, 2, 2}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.heights));
    EXPECT_EQ(PagesOfStaffs(row.heights, {}, e), row.pages);
    EXPECT_EQ(TotalPrintPages(row.heights, {}, e), row.pages.back());
  }
  EXPECT_EQ(TotalPrintPages({}, {}, e), 1);
}

TEST(PrintFilling, StaffsStandOneBelowTheOtherUnderTheTitle) {
  const std::vector<int> heights{300, 300, 300, 300, 300};
  const TPagePlan first = PlanPage(heights, {}, 1129, 1);
  EXPECT_TRUE(first.title);
  ASSERT_EQ(first.staffs.size(), 3u);
  EXPECT_EQ(first.staffs[0].y, 40);
  EXPECT_EQ(first.staffs[1].y, 340);
  EXPECT_EQ(first.staffs[2].y, 640);
  const TPagePlan second = PlanPage(heights, {}, 1129, 2);
  EXPECT_FALSE(second.title);
  ASSERT_EQ(second.staffs.size(), 2u);
  EXPECT_EQ(second.staffs[0].staff, 3);
  EXPECT_EQ(second.staffs[0].y, 0);
  EXPECT_EQ(second.staffs[1].y, 300);
}

TEST(PrintFilling, TheStaffsOfARowAreNeverSplitAcrossPages) {
  const int e = 1129;
  struct TRow {
    const char* name;
    std::vector<int> heights;
    TPrintRows rows;
    std::vector<int> pages;
  };
  const TRow cases[] = {
      // The third pair would end at 40 + 3 * 400 = 1240 on page 1.
      {"pairs", std::vector<int>(6, 200), {2, 2, 2}, {1, 1, 1, 1, 2, 2}},
      {"one at a time the fifth staff still fits",
       std::vector<int>(6, 200),
       {},
       {1, 1, 1, 1, 1, 2}},
      // Four tracks: one at a time page 1 would take ten staffs and split the third row.
      {"rows of four", std::vector<int>(12, 100), {4, 4, 4}, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}},
      {"a last row with fewer tracks", {300, 300, 300, 300, 300}, {2, 2, 1}, {1, 1, 2, 2, 2}},
      {"staffs no row holds go one at a time", {500, 500, 100, 100}, {2}, {1, 1, 2, 2}},
  };
  for (const TRow& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PagesOfStaffs(c.heights, c.rows, e), c.pages);
  }
  const std::vector<int> heights(6, 200);
  const TPagePlan second = PlanPage(heights, {2, 2, 2}, e, 2);
  ASSERT_EQ(second.staffs.size(), 2u);
  EXPECT_EQ(second.staffs[0].staff, 4);
  EXPECT_EQ(second.staffs[1].staff, 5);
  EXPECT_EQ(second.staffs[1].y, 200);
}

TEST(PrintFilling, APageBeyondTheLastShowsNoStaff) {
  const std::vector<int> fitsOnOne{100, 100};
  const TPagePlan beyondOne = PlanPage(fitsOnOne, {}, 1129, 3);
  EXPECT_TRUE(beyondOne.staffs.empty());
  EXPECT_TRUE(beyondOne.title);  // everything fits on page 1, whose title comes back

  const std::vector<int> twoPages{1000, 1000};
  ASSERT_EQ(TotalPrintPages(twoPages, {}, 1129), 2);
  const TPagePlan beyondTwo = PlanPage(twoPages, {}, 1129, 4);
  EXPECT_TRUE(beyondTwo.staffs.empty());
  EXPECT_FALSE(beyondTwo.title);
}

TEST(PrintFilling, AStaffOrRowTallerThanAPageGetsAPageOfItsOwn) {
  const int e = 1129;
  // Page 1 keeps only the title, the tall staff takes page 2 alone, the small one page 3.
  const std::vector<int> heights{1500, 100};
  EXPECT_EQ(TotalPrintPages(heights, {}, e), 3);
  EXPECT_EQ(PagesOfStaffs(heights, {}, e), (std::vector<int>{2, 3}));
  const TPagePlan tall = PlanPage(heights, {}, e, 2);
  ASSERT_EQ(tall.staffs.size(), 1u);
  EXPECT_EQ(tall.staffs[0].y, 0);

  EXPECT_EQ(TotalPrintPages({100, 2000, 2000, 100}, {}, e), 4);
  EXPECT_EQ(TotalPrintPages({700, 700, 100, 100}, {2, 2}, e), 3);
  // Never more pages than staffs plus one, even on paper too small for any staff.
  const std::vector<int> many(30, 200);
  EXPECT_EQ(TotalPrintPages(many, {}, 0), 31);
  EXPECT_EQ(TotalPrintPages(many, TPrintRows(15, 2), 10), 16);
}

TEST(PrintFilling, TheCountStopsAt999) {
  const std::vector<int> staffs(3000, 1000);
  EXPECT_EQ(TotalPrintPages(staffs, {}, 1129), MaxPrintPages);
}

TEST(PrintTitle, OnlyTheFirstUnderscoreBecomesABlank) {
  const std::pair<const char*, const char*> rows[] = {
      {"/music/Blue_sky_day.mid", "Blue sky_day "},
      {"Love_me_do.mid", "Love me_do "},
      {"/a/b/My_song.MID", "My song "},
      {"song.mid.mid", "song .mid"},
      {"plain.kar", "plain.kar"},
  };
  for (const auto& [file, title] : rows)
    EXPECT_EQ(PrintTitleText(QString::fromUtf8(file)), QString::fromUtf8(title)) << file;
}

}  // namespace

#pragma once
// The page arithmetic of printing the sheet, apart from any painter or printer: how a page's
// size in device pixels scales the layout, how much of the layout a page holds, and which
// staffs go on which page.
//
// Units: "device pixels" are the printer's; "layout units" are sheet pixels at zoom 1.0.
#include <QSize>
#include <QString>
#include <cstddef>
#include <vector>

namespace clefwarden {

inline constexpr int PrintPageWidth = 800;
inline constexpr int PrintLeftMargin = 20;
inline constexpr int PrintRightMargin = 20;
inline constexpr int PrintTopMargin = 50;
inline constexpr int PrintBottomMargin = 20;
// Room the title takes at the top of page 1.
inline constexpr int PrintTitleRoom = 40;
inline constexpr int MaxPrintPages = 999;

struct TPrintGeometry {
  // Device pixels per layout unit that the page breaks are reckoned with.
  double scale = 1.0;
  // Height of the staffs' area of a page, in layout units.
  int usableHeight = 0;
  // Device pixels per layout unit that a page is drawn with: `scale`, or less where the page
  // with its margins, the staffs' area and the page number would not fit on the paper.
  double drawScale = 1.0;
};
// The geometry of a page of that size in device pixels.
TPrintGeometry PrintGeometryFor(QSize pageSize);

// The staffs of one row (the staffs of all shown tracks over the same measures) print on one
// page: the number of staffs of each row, top to bottom. Staffs that no row holds print one at
// a time after them.
using TPrintRows = std::vector<int>;

// Where page filling stands when it stops: the next staff, the page it is on and the height
// already used on that page.
struct TPageFill {
  int nextStaff = 0;
  size_t nextRow = 0;
  int page = 1;
  int used = PrintTitleRoom;
  bool pageEmpty = false;  // nothing stands on the page yet (page 1 holds the title)
};
// Fills pages with the rows of staffs of these heights, in order, until they are all placed or
// `page` reaches `pageLimit`. A row goes on a page while the used height plus its own stays
// strictly below the usable height; one that is taller than a whole page gets a page of its
// own, so that the count never runs away.
TPageFill FillPages(const std::vector<int>& heights, const TPrintRows& rows, int usableHeight,
                    int pageLimit);
// The number of pages, 1 to MaxPrintPages.
int TotalPrintPages(const std::vector<int>& heights, const TPrintRows& rows, int usableHeight);

struct TPlacedStaff {
  int staff = 0;
  int y = 0;  // top, in layout units below the top margin
};
struct TPagePlan {
  bool title = false;  // the print title stands above the staffs
  std::vector<TPlacedStaff> staffs;
};
// What page `page` (from 1) shows. A page beyond the last shows no staff, and repeats the
// title when the whole score fits on page 1.
TPagePlan PlanPage(const std::vector<int>& heights, const TPrintRows& rows, int usableHeight,
                   int page);

// The title printed on page 1: the file name without its folder, the first ".mid" in any
// letter case turned into a blank, then only the first "_" into a blank.
QString PrintTitleText(const QString& fileName);

}  // namespace clefwarden

#include "viewer/print/PrintPages.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace clefwarden {

namespace {

// The paper the layout of one page takes, margins included, in layout units.
constexpr int PaperWidthUnits = PrintLeftMargin + PrintPageWidth + PrintRightMargin;
constexpr int PaperMarginsHigh = PrintTopMargin + PrintBottomMargin;

// The staffs in row `row` that starts at staff `first`: as the rows say, one staff past them,
// and never past the last staff.
int RowSize(const std::vector<int>& heights, const TPrintRows& rows, size_t row, int first) {
  const int left = int(heights.size()) - first;
  const int size = row < rows.size() ? rows[row] : 1;
  return std::clamp(size, 1, std::max(left, 1));
}

bool Remains(const std::vector<int>& heights, int next) {
  return next < int(heights.size());
}

int HeightOf(const std::vector<int>& heights, int first, int count) {
  int height = 0;
  for (int k = 0; k < count; ++k) height += heights[size_t(first + k)];
  return height;
}

enum class TFit { Fits, Alone, NextPage };

// Whether the staff (pair) of `height` goes on a page already `used` this high. One that is
// taller than a page goes alone on a page that holds nothing yet, drawn from the top and cut at
// the bottom.
TFit FitOf(int used, bool pageEmpty, int height, int usableHeight) {
  if (used + height < usableHeight) return TFit::Fits;
  return pageEmpty ? TFit::Alone : TFit::NextPage;
}

}  // namespace

TPrintGeometry PrintGeometryFor(QSize pageSize) {
  TPrintGeometry geometry;
  geometry.scale = double(pageSize.width() - PrintLeftMargin - PrintRightMargin) / PrintPageWidth;
  if (geometry.scale <= 0) {
    geometry.scale = 1.0;
    geometry.drawScale = 1.0;
    geometry.usableHeight = 0;
    return geometry;
  }
  geometry.usableHeight = int(
      std::nearbyint((pageSize.height() - PrintTopMargin - PrintBottomMargin) / geometry.scale));
  // The margins above are device pixels in the scale but layout units on the page: drawn at
  // `scale` the staffs would run off the right edge and the page number off the bottom.
  const double across = double(pageSize.width()) / PaperWidthUnits;
  const double down = double(pageSize.height()) / (geometry.usableHeight + PaperMarginsHigh);
  geometry.drawScale = std::min({geometry.scale, across, down > 0 ? down : geometry.scale});
  return geometry;
}

TPageFill FillPages(const std::vector<int>& heights, const TPrintRows& rows, int usableHeight,
                    int pageLimit) {
  TPageFill fill;
  while (Remains(heights, fill.nextStaff) && fill.page < pageLimit) {
    const int count = RowSize(heights, rows, fill.nextRow, fill.nextStaff);
    const int height = HeightOf(heights, fill.nextStaff, count);
    switch (FitOf(fill.used, fill.pageEmpty, height, usableHeight)) {
      case TFit::Fits:
        fill.used += height;
        fill.nextStaff += count;
        ++fill.nextRow;
        fill.pageEmpty = false;
        break;
      case TFit::Alone:
        fill.used = std::max(usableHeight, height);  // nothing else goes on this page
        fill.nextStaff += count;
        ++fill.nextRow;
        fill.pageEmpty = false;
        break;
      case TFit::NextPage:
        ++fill.page;
        fill.used = 0;
        fill.pageEmpty = true;
        break;
    }
  }
  return fill;
}

int TotalPrintPages(const std::vector<int>& heights, const TPrintRows& rows, int usableHeight) {
  return FillPages(heights, rows, usableHeight, MaxPrintPages).page;
}

TPagePlan PlanPage(const std::vector<int>& heights, const TPrintRows& rows, int usableHeight,
                   int page) {
  const TPageFill fill = FillPages(heights, rows, usableHeight, page);
  TPagePlan plan;
  plan.title = fill.page == 1;
  int y = plan.title ? PrintTitleRoom : 0;
  int next = fill.nextStaff;
  size_t row = fill.nextRow;
  bool pageEmpty = !plan.title;
  while (Remains(heights, next)) {
    const int count = RowSize(heights, rows, row, next);
    const TFit fit = FitOf(y, pageEmpty, HeightOf(heights, next, count), usableHeight);
    pageEmpty = false;
    if (fit == TFit::NextPage) break;
    for (int k = 0; k < count; ++k) {
      plan.staffs.push_back({next, y});
      y += heights[size_t(next)];
      ++next;
    }
    ++row;
    if (fit == TFit::Alone) break;
  }
  return plan;
}

QString PrintTitleText(const QString& fileName) {
  QString title = QFileInfo(fileName).fileName();
  const qsizetype ext = title.indexOf(QStringLiteral(".mid"), 0, Qt::CaseInsensitive);
  if (ext >= 0) title.replace(ext, 4, QStringLiteral(" "));
  const qsizetype underscore = title.indexOf(u'_');
  if (underscore >= 0) title[underscore] = u' ';
  return title;
}

}  // namespace clefwarden

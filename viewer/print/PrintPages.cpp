#include "viewer/print/PrintPages.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace clefwarden {

namespace {

// The paper the layout of one page takes, margins included, in layout units.
constexpr int PaperWidthUnits = PrintLeftMargin + PrintPageWidth + PrintRightMargin;
constexpr int PaperMarginsHigh = PrintTopMargin + PrintBottomMargin;

int StepOf(bool pairMode) {
  return pairMode ? 2 : 1;
}

bool Remains(const std::vector<int>& heights, int next, bool pairMode) {
  return next + StepOf(pairMode) - 1 < int(heights.size());
}

int HeightAt(const std::vector<int>& heights, int next, bool pairMode) {
  int height = heights[size_t(next)];
  if (pairMode) height += heights[size_t(next) + 1];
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

bool PrintPairMode(int numTracks, int staffCount) {
  return numTracks == 2 && staffCount % 2 == 0;
}

TPageFill FillPages(const std::vector<int>& heights, bool pairMode, int usableHeight,
                    int pageLimit) {
  TPageFill fill;
  while (Remains(heights, fill.nextStaff, pairMode) && fill.page < pageLimit) {
    const int height = HeightAt(heights, fill.nextStaff, pairMode);
    switch (FitOf(fill.used, fill.pageEmpty, height, usableHeight)) {
      case TFit::Fits:
        fill.used += height;
        fill.nextStaff += StepOf(pairMode);
        fill.pageEmpty = false;
        break;
      case TFit::Alone:
        fill.used = std::max(usableHeight, height);  // nothing else goes on this page
        fill.nextStaff += StepOf(pairMode);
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

int TotalPrintPages(const std::vector<int>& heights, bool pairMode, int usableHeight) {
  return FillPages(heights, pairMode, usableHeight, MaxPrintPages).page;
}

TPagePlan PlanPage(const std::vector<int>& heights, bool pairMode, int usableHeight, int page) {
  const TPageFill fill = FillPages(heights, pairMode, usableHeight, page);
  TPagePlan plan;
  plan.title = fill.page == 1;
  int y = plan.title ? PrintTitleRoom : 0;
  int next = fill.nextStaff;
  bool pageEmpty = !plan.title;
  while (Remains(heights, next, pairMode)) {
    const int height = HeightAt(heights, next, pairMode);
    const TFit fit = FitOf(y, pageEmpty, height, usableHeight);
    pageEmpty = false;
    if (fit == TFit::NextPage) break;
    for (int k = 0; k < StepOf(pairMode); ++k) {
      plan.staffs.push_back({next, y});
      y += heights[size_t(next)];
      ++next;
    }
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

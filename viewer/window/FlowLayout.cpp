#include "viewer/window/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace clefwarden {

TFlowLayout::TFlowLayout(int horizontalSpacing, int verticalSpacing, int minimumHeight)
    : horizontalSpacing_(horizontalSpacing),
      verticalSpacing_(verticalSpacing),
      minimumHeight_(minimumHeight) {
  setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TFlowLayout::addItem(QLayoutItem* item) {
  items_.append(item);
}

int TFlowLayout::count() const {
  return int(items_.size());
}

QLayoutItem* TFlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations TFlowLayout::expandingDirections() const {
  return Qt::Horizontal;
}

bool TFlowLayout::hasHeightForWidth() const {
  return true;
}

int TFlowLayout::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  const int rows = Arrange(QRect(0, 0, width - m.left() - m.right(), 0), false);
  return std::max(minimumHeight_, rows + m.top() + m.bottom());
}

QSize TFlowLayout::minimumSize() const {
  // The widest item alone on its row.
  QSize size;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) size = size.expandedTo(item->sizeHint());
  const QMargins m = contentsMargins();
  size += QSize(m.left() + m.right(), m.top() + m.bottom());
  return size.expandedTo(QSize(0, minimumHeight_));
}

QSize TFlowLayout::sizeHint() const {
  // Every item on one row.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    if (width > 0) width += horizontalSpacing_;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return QSize(width + m.left() + m.right(),
               std::max(minimumHeight_, height + m.top() + m.bottom()));
}

void TFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect.marginsRemoved(contentsMargins()), true);
}

int TFlowLayout::Arrange(const QRect& rect, bool place) const {
  // Rows first: which items each holds and how high it is.
  struct TRow {
    qsizetype first = 0;
    qsizetype end = 0;
    int height = 0;
  };
  QList<TRow> rows;
  int x = 0;
  for (qsizetype i = 0; i < items_.size(); ++i) {
    const QLayoutItem* item = items_.at(i);
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    if (rows.isEmpty() || (x > 0 && x + horizontalSpacing_ + hint.width() > rect.width())) {
      rows.append(TRow{i, i, 0});
      x = 0;
    } else {
      x += horizontalSpacing_;
    }
    x += hint.width();
    rows.last().end = i + 1;
    rows.last().height = std::max(rows.last().height, hint.height());
  }
  int total = 0;
  for (const TRow& row : rows) total += (total > 0 ? verticalSpacing_ : 0) + row.height;
  if (!place) return total;

  int y = rect.top() + std::max(0, (rect.height() - total) / 2);
  for (const TRow& row : rows) {
    x = rect.left();
    for (qsizetype i = row.first; i < row.end; ++i) {
      QLayoutItem* item = items_.at(i);
      if (item->isEmpty()) continue;
      const QSize hint = item->sizeHint();
      item->setGeometry(QRect(QPoint(x, y + (row.height - hint.height()) / 2), hint));
      x += hint.width() + horizontalSpacing_;
    }
    y += row.height + verticalSpacing_;
  }
  return total;
}

}  // namespace clefwarden

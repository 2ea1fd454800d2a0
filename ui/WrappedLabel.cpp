/*
 * Draws a label's text with its own QTextLayout in place of QLabel's painting. Layout breaks and
 * stacks the lines for both heightForWidth and paintEvent, so the height asked for and the lines
 * painted agree at the same width. The size hints take the current width and derive the height
 * from it.
 */
#include "ui/WrappedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace ui {

TWrappedLabel::TWrappedLabel(QWidget* parent) : QLabel(parent) {
  setWordWrap(true);  // for whoever asks; the wrapping is this class's own
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

qreal TWrappedLabel::Layout(QTextLayout& layout, int width) const {
  QString shown = text();
  // QTextLayout breaks a line at the separator character, not at a newline.
  shown.replace(u'\n', QChar::LineSeparator);
  layout.setText(shown);
  layout.setFont(font());
  QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const qreal leading = QFontMetricsF(font()).leading();
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Leading goes between lines only: two lines of 16 with a leading of 2 give 34, not 36.
    if (y > 0) y += leading;
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  return y;
}

int TWrappedLabel::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  QTextLayout layout;
  const qreal lines = Layout(layout, std::max(1, width - m.left() - m.right()));
  const int oneLine = QFontMetrics(font()).height();
  // Rounding up keeps a fractional height from cutting the last line: 33.2 becomes 34.
  return std::max(oneLine, int(std::ceil(lines))) + m.top() + m.bottom();
}

QSize TWrappedLabel::sizeHint() const {
  const int w = std::max(width(), 1);
  return {w, heightForWidth(w)};
}

QSize TWrappedLabel::minimumSizeHint() const {
  // A minimum width of 0 lets a layout narrow the label below its current width.
  return {0, heightForWidth(std::max(width(), 1))};
}

void TWrappedLabel::paintEvent(QPaintEvent*) {
  const QRect area = contentsRect();
  QTextLayout layout;
  const qreal height = Layout(layout, area.width());
  // The lines sit as the label's vertical alignment places them; a text taller than the label
  // starts at its top.
  qreal top = area.top();
  if (height < area.height()) {
    if (alignment() & Qt::AlignVCenter) top += (area.height() - height) / 2;
    if (alignment() & Qt::AlignBottom) top += area.height() - height;
  }
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  layout.draw(&painter, QPointF(area.left(), top));
}

}  // namespace ui

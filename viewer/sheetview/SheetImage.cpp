#include "viewer/sheetview/SheetImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace clefwarden {

namespace {

constexpr QImage::Format HeldFormat = QImage::Format_RGB32;

}  // namespace

TTitleImage::TTitleImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTitleImage::SetImageGeometry(const QRect& geometry) {
  setGeometry(geometry);
  if (image_.size() == geometry.size()) return;
  QImage next(geometry.size().expandedTo(QSize(0, 0)), HeldFormat);
  next.fill(Qt::white);
  if (!image_.isNull() && !next.isNull()) {
    QPainter painter(&next);
    painter.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  update();
}

void TTitleImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  painter.drawImage(event->rect().topLeft(), image_, event->rect());
}

TSheetImage::TSheetImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSheetImage::SetImageSize(int width, int height) {
  resize(std::max(width, 0), std::clamp(height, 0, QWIDGETSIZE_MAX));
  Invalidate();
}

void TSheetImage::Invalidate() {
  valid_ = false;
  update();
}

void TSheetImage::SetView(int top, int height) {
  if (height <= 0) return;
  Cover(top, top + height);
}

void TSheetImage::Cover(int a, int b) {
  const int rows = b - a;
  Hold(a - rows, b + rows);
}

void TSheetImage::Hold(int from, int to) {
  from = std::clamp(from, 0, height());
  to = std::clamp(to, from, height());
  const int rows = to - from;
  const bool sameWidth = valid_ && held_.width() == width();
  if (sameWidth && heldTop_ == from && held_.height() == rows) return;

  const int oldTop = heldTop_;
  const int oldEnd = sameWidth ? heldTop_ + held_.height() : heldTop_;
  const int keepFrom = std::max(from, oldTop);
  const int keepTo = std::min(to, oldEnd);
  const bool keep = sameWidth && keepFrom < keepTo;

  if (rows == 0 || width() == 0) {
    held_ = QImage();
  } else if (sameWidth && held_.height() == rows) {
    // Same size: the image is reused, the kept rows move within it.
    if (keep) {
      const qsizetype line = held_.bytesPerLine();
      uchar* bits = held_.bits();
      std::memmove(bits + (keepFrom - from) * line, bits + (keepFrom - oldTop) * line,
                   size_t(keepTo - keepFrom) * size_t(line));
    }
  } else {
    QImage next(width(), rows, HeldFormat);
    if (next.isNull()) {  // out of memory: show white rather than nothing at all
      held_ = QImage();
      valid_ = false;
      return;
    }
    if (keep) {
      const qsizetype line = held_.bytesPerLine();
      std::memcpy(next.bits() + (keepFrom - from) * line,
                  held_.constBits() + (keepFrom - oldTop) * line,
                  size_t(keepTo - keepFrom) * size_t(line));
    }
    held_ = std::move(next);
  }
  heldTop_ = from;
  valid_ = true;
  if (held_.isNull()) return;
  if (!keep) {
    PaintBand(held_, from, from, to);
    return;
  }
  if (from < keepFrom) PaintBand(held_, from, from, keepFrom);
  if (keepTo < to) PaintBand(held_, from, keepTo, to);
}

void TSheetImage::PaintBand(QImage& target, int targetTop, int from, int to) {
  if (from >= to) return;
  QPainter painter(&target);
  painter.translate(0, -targetTop);
  const QRect part(0, from, width(), to - from);
  if (partPainter_)
    partPainter_(painter, part);
  else
    painter.fillRect(part, Qt::white);
  if (overlayPainter_) overlayPainter_(painter, part);
}

void TSheetImage::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect() & rect();
  if (area.isEmpty()) return;
  if (!valid_ || area.top() < heldTop_ || area.bottom() >= heldTop_ + held_.height())
    Cover(area.top(), area.bottom() + 1);
  QPainter painter(this);
  if (!valid_ || held_.isNull()) {
    painter.fillRect(area, Qt::white);
    return;
  }
  painter.drawImage(area.topLeft(), held_, area.translated(0, -heldTop_));
}

QImage TSheetImage::CopyPixels(const QRect& rect) {
  QImage pixels(rect.size().expandedTo(QSize(0, 0)), HeldFormat);
  if (pixels.isNull()) return pixels;
  QPainter painter(&pixels);
  PaintPixels(painter, rect);
  return pixels;
}

void TSheetImage::PaintPixels(QPainter& painter, const QRect& rect) {
  painter.fillRect(QRect(QPoint(0, 0), rect.size()), Qt::white);
  const QRect inside = rect & QRect(0, 0, width(), height());
  if (inside.isEmpty()) return;
  const int heldEnd = valid_ ? heldTop_ + held_.height() : heldTop_;
  const int top = inside.top();
  const int end = inside.bottom() + 1;
  // Rows outside the held window are painted as they would be when they come into it.
  auto paintFresh = [&](int from, int to) {
    if (from >= to) return;
    painter.save();
    painter.translate(-rect.x(), -rect.y());
    const QRect part(inside.left(), from, inside.width(), to - from);
    if (partPainter_)
      partPainter_(painter, part);
    else
      painter.fillRect(part, Qt::white);
    if (overlayPainter_) overlayPainter_(painter, part);
    painter.restore();
  };
  const int heldFrom = std::clamp(heldTop_, top, end);
  const int heldTo = std::clamp(heldEnd, heldFrom, end);
  paintFresh(top, heldFrom);
  paintFresh(heldTo, end);
  if (heldFrom < heldTo) {
    const QRect source(inside.left(), heldFrom, inside.width(), heldTo - heldFrom);
    painter.drawImage(source.topLeft() - rect.topLeft(), held_, source.translated(0, -heldTop_));
  }
}

void TSheetImage::PutPixels(QPoint at, const QImage& pixels) {
  if (!valid_ || held_.isNull() || pixels.isNull()) return;
  QPainter painter(&held_);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(at - QPoint(0, heldTop_), pixels);
  painter.end();
  update(QRect(at, pixels.size()));
}

void TSheetImage::RepaintRows(int from, int to) {
  if (!valid_ || held_.isNull()) return;
  from = std::max(from, heldTop_);
  to = std::min(to, heldTop_ + held_.height());
  if (from >= to) return;
  PaintBand(held_, heldTop_, from, to);
  update(QRect(0, from, width(), to - from));
}

void TSheetImage::DrawOnSurface(const std::function<void(QPainter&)>& draw) {
  if (!valid_ || held_.isNull()) return;
  QPainter painter(&held_);
  painter.translate(0, -heldTop_);
  painter.setClipRect(QRect(0, heldTop_, held_.width(), held_.height()));
  draw(painter);
  painter.end();
  update();
}

void TSheetImage::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  Q_EMIT Pressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TSheetImage::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) Q_EMIT Clicked();
}

}  // namespace clefwarden

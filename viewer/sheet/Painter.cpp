/*
 * Passes drawing calls on to a QPainter, setting the pen and brush a shape needs just before
 * drawing it, so that a shape does not depend on what an earlier one left behind. Render hints,
 * pen, brush and font stay changed on the painter afterwards; a caller that needs its old state
 * has to save and restore it around the drawing.
 */
#include "viewer/sheet/Painter.h"

#include <QFontMetricsF>
#include <QPainterPath>

namespace clefwarden {

TPen::TPen(uint32_t argb, qreal width) : pen_(ArgbColor(argb)) {
  pen_.setWidthF(width);
  pen_.setCosmetic(false);
  pen_.setCapStyle(Qt::FlatCap);
  pen_.setJoinStyle(Qt::MiterJoin);
}

QFont MakePixelFont(const QString& family, int pixelSize, int style) {
  QFont font(family);
  // QFont does not accept a pixel size of zero or less, so such sizes become 1.
  font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
  font.setBold((style & 1) != 0);
  font.setItalic((style & 2) != 0);
  font.setUnderline((style & 4) != 0);
  font.setStrikeOut((style & 8) != 0);
  return font;
}

qreal TextMargin(const QFont& font) {
  // Needs a font sized in pixels, as MakePixelFont makes it: pixelSize() is -1 for one sized in
  // points.
  return font.pixelSize() / 6.0;
}

TGraphics::TGraphics(QPainter& painter) : p_(painter) {
  p_.setRenderHint(QPainter::Antialiasing, true);
  p_.setRenderHint(QPainter::TextAntialiasing, true);
  p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void TGraphics::SetTextAntialiasing(bool on) {
  textAntialiasing_ = on;
  p_.setRenderHint(QPainter::TextAntialiasing, on);
}

void TGraphics::DrawLine(const TPen& pen, qreal x1, qreal y1, qreal x2, qreal y2) {
  p_.setPen(pen.QtPen());
  p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void TGraphics::DrawBezier(const TPen& pen, QPointF p1, QPointF p2, QPointF p3, QPointF p4) {
  QPainterPath path(p1);
  path.cubicTo(p2, p3, p4);
  p_.setPen(pen.QtPen());
  p_.setBrush(Qt::NoBrush);
  p_.drawPath(path);
}

void TGraphics::DrawEllipse(const TPen& pen, qreal x, qreal y, qreal w, qreal h) {
  p_.setPen(pen.QtPen());
  p_.setBrush(Qt::NoBrush);
  p_.drawEllipse(QRectF(x, y, w, h));
}

void TGraphics::FillEllipse(const TSolidBrush& brush, qreal x, qreal y, qreal w, qreal h) {
  p_.setPen(Qt::NoPen);
  p_.setBrush(brush.Color());
  p_.drawEllipse(QRectF(x, y, w, h));
}

void TGraphics::DrawRectangle(const TPen& pen, qreal x, qreal y, qreal w, qreal h) {
  p_.setPen(pen.QtPen());
  p_.setBrush(Qt::NoBrush);
  p_.drawRect(QRectF(x, y, w, h));
}

void TGraphics::FillRectangle(const TSolidBrush& brush, qreal x, qreal y, qreal w, qreal h) {
  p_.fillRect(QRectF(x, y, w, h), brush.Color());
}

void TGraphics::DrawString(const QString& text, const QFont& font, QPointF origin,
                           const TSolidBrush& brush) {
  if (text.isEmpty()) return;
  if (textAntialiasing_) {
    p_.setFont(font);
  } else {
    QFont mono(font);
    mono.setStyleStrategy(QFont::NoAntialias);
    p_.setFont(mono);
  }
  p_.setPen(brush.Color());
  // The metrics come from the given font, not from the copy without antialiasing, so the text
  // stands in the same place either way. drawText wants the baseline: a 12 pixel font with an
  // ascent of 11, placed at (0, 0), is drawn from (2, 11).
  const QFontMetricsF metrics(font, p_.device());
  const QPointF baseline(origin.x() + TextMargin(font), origin.y() + metrics.ascent());
  p_.drawText(baseline, text);
}

void TGraphics::DrawImage(const QImage& image, qreal x, qreal y, qreal w, qreal h) {
  if (image.isNull()) return;
  p_.drawImage(QRectF(x, y, w, h), image);
}

}  // namespace clefwarden

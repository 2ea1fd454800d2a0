#pragma once
// A thin drawing facade over QPainter, used alike for the screen image and the printer.
//
// Coordinates are world units: sheet pixels at zoom 1, mapped by the current transform.
// Pen widths are in world units too, so lines grow with the zoom. A new pen has flat caps.
// Text is placed by the top-left corner of its line box as MeasureString measures it.
// Contract: one TGraphics per QPainter at a time; it leaves the painter's transform as it
// found it only when every Translate/Rotate/Scale is undone by the caller.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <cstdint>

namespace clefwarden {

// 0xAARRGGBB
inline constexpr uint32_t MakeArgb(int a, int r, int g, int b) {
  return (uint32_t(a & 255) << 24) | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) |
         uint32_t(b & 255);
}
inline QColor ArgbColor(uint32_t argb) {
  return QColor::fromRgba(QRgb(argb));  // QRgb is 0xAARRGGBB as well
}

class TPen {
 public:
  explicit TPen(uint32_t argb = MakeArgb(255, 0, 0, 0), qreal width = 1.0);
  void SetWidth(qreal width) { pen_.setWidthF(width); }
  qreal GetWidth() const { return pen_.widthF(); }
  void SetColor(uint32_t argb) { pen_.setColor(ArgbColor(argb)); }
  uint32_t GetColor() const { return pen_.color().rgba(); }
  void SetLineCap(Qt::PenCapStyle cap) { pen_.setCapStyle(cap); }
  const QPen& QtPen() const { return pen_; }

 private:
  QPen pen_;
};

class TSolidBrush {
 public:
  explicit TSolidBrush(uint32_t argb) : color_(ArgbColor(argb)) {}
  QColor Color() const { return color_; }

 private:
  QColor color_;
};

// QFont from a family name, a size in pixels and style bits (1 bold, 2 italic, 4 underline,
// 8 strikeout).
QFont MakePixelFont(const QString& family, int pixelSize, int style);
// The space left free on each side of a text: one sixth of the font's pixel size.
qreal TextMargin(const QFont& font);

class TGraphics {
 public:
  // Switches antialiasing on for shapes and text.
  explicit TGraphics(QPainter& painter);

  void TranslateTransform(qreal dx, qreal dy) { p_.translate(dx, dy); }
  void ScaleTransform(qreal sx, qreal sy) { p_.scale(sx, sy); }
  void RotateTransform(qreal degrees) { p_.rotate(degrees); }
  // Off: text is drawn one bit per pixel (the raster engine ignores the render hint alone, so
  // the font is asked for no antialiasing as well). Shapes stay antialiased.
  void SetTextAntialiasing(bool on);

  void DrawLine(const TPen& pen, qreal x1, qreal y1, qreal x2, qreal y2);
  void DrawBezier(const TPen& pen, QPointF p1, QPointF p2, QPointF p3, QPointF p4);
  void DrawEllipse(const TPen& pen, qreal x, qreal y, qreal w, qreal h);
  void FillEllipse(const TSolidBrush& brush, qreal x, qreal y, qreal w, qreal h);
  void DrawRectangle(const TPen& pen, qreal x, qreal y, qreal w, qreal h);
  void FillRectangle(const TSolidBrush& brush, qreal x, qreal y, qreal w, qreal h);
  void DrawString(const QString& text, const QFont& font, QPointF origin, const TSolidBrush& brush);
  // Scales the image into the rectangle; a null image draws nothing.
  void DrawImage(const QImage& image, qreal x, qreal y, qreal w, qreal h);

  QPainter& Painter() { return p_; }

 private:
  QPainter& p_;
  bool textAntialiasing_ = true;
};

}  // namespace clefwarden

#pragma once
// The two images of the sheet panel: the title band, and the sheet image inside the scroll box.
//
// The sheet image is a widget as tall as the whole sheet whose pixels live in a QImage, so that
// what is drawn on it (the position and loop bars) can be copied and put back pixel for pixel.
// A long sheet at a large zoom is far too tall to hold whole, so only a window of rows is held:
// the rows in view and one view's height above and below. Rows that come into the window are
// painted then, by the painter the panel gives, and the overlay painter draws over them what
// stands there besides the sheet. Everything read and written here is in sheet-image pixels as
// if the whole image existed.
// GUI thread only.
#include <QImage>
#include <QWidget>
#include <functional>

namespace clefwarden {

class TTitleImage : public QWidget {
  Q_OBJECT
 public:
  explicit TTitleImage(QWidget* parent);
  // Resizes the widget and its image; the pixels that still fit are kept, new ones are white.
  void SetImageGeometry(const QRect& geometry);
  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

class TSheetImage : public QWidget {
  Q_OBJECT
 public:
  // Paints the band `part` (sheet-image pixels) with a painter in sheet-image coordinates.
  using TPartPainter = std::function<void(QPainter& painter, const QRect& part)>;

  explicit TSheetImage(QWidget* parent);

  void SetPartPainter(TPartPainter painter) { partPainter_ = std::move(painter); }
  void SetOverlayPainter(TPartPainter painter) { overlayPainter_ = std::move(painter); }

  // New size of the whole image; the held rows are dropped.
  void SetImageSize(int width, int height);
  // Drops the held rows; they are painted again when needed.
  void Invalidate();
  // The rows in view: `height` rows from `top`. The held window follows them, and what comes
  // into it is painted now.
  void SetView(int top, int height);

  // The pixels of `rect` as if the whole image existed: held rows as held, others painted
  // (white outside the image).
  QImage CopyPixels(const QRect& rect);
  // Puts pixels back at `at`; what falls outside the held rows is dropped (those rows are
  // painted afresh, overlay included, when they come into the window).
  void PutPixels(QPoint at, const QImage& pixels);
  // Paints the held rows from..to (exclusive) afresh, overlay included; rows not held are
  // painted when they come into the window.
  void RepaintRows(int from, int to);
  // Draws onto the held rows, in sheet-image coordinates, and refreshes the widget.
  void DrawOnSurface(const std::function<void(QPainter&)>& draw);
  // Paints `rect` of the image into `painter` at the painter's origin, as CopyPixels sees it.
  void PaintPixels(QPainter& painter, const QRect& rect);

  int HeldTop() const { return heldTop_; }
  int HeldRows() const { return valid_ ? held_.height() : 0; }
  qsizetype HeldBytes() const { return held_.sizeInBytes(); }

 Q_SIGNALS:
  void Pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
  // A press and its release on the image.
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Holds rows from..to (exclusive), keeping what is held already and painting the rest.
  void Hold(int from, int to);
  // Holds the rows a..b (exclusive) with one such height above and below.
  void Cover(int a, int b);
  void PaintBand(QImage& target, int targetTop, int from, int to);

  TPartPainter partPainter_;
  TPartPainter overlayPainter_;
  QImage held_;
  int heldTop_ = 0;
  bool valid_ = false;
  bool pressed_ = false;
};

}  // namespace clefwarden

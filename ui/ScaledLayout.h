#pragma once
// A layout that lays its content out once at a fixed design size and scales it, keeping the
// aspect ratio, to whatever room it is given (centred, with bands at the sides or at the top and
// bottom). Clicks, keys, the wheel and tool tips reach the scaled controls at their scaled places,
// and text is drawn at the scaled size, so it stays sharp.
//
// The content widget keeps its QObject parent (findChild from the window still finds every
// control) but becomes a window of its own that only this view shows; its window() is itself.
// GUI thread only.
#include <QGraphicsView>
#include <QPointF>
#include <QSize>
#include <QSizeF>

class QCursor;
namespace ui {

class TContentProxy;

// Where content of `design` size sits inside `room`: the scale and the top-left corner.
struct ScaledFit {
  double scale = 1.0;
  QPointF origin;
};
ScaledFit FitScaled(QSizeF design, QSizeF room);

// Gives `control` the pointer `cursor`, which shows at once when the pointer is over it, also
// inside a scaled view: Qt gives the view the pointer of an embedded control only when the
// pointer enters that control, so a control that changes its pointer as the pointer moves
// over it, or as a mode changes, sets it through here.
void SetControlCursor(QWidget& control, const QCursor& cursor);

class TScaledLayout : public QGraphicsView {
 public:
  // `content` must be a window (Qt::Window) of the given design size; the layout shows it.
  TScaledLayout(QWidget* parent, QWidget* content, QSize design);

  QWidget* Content() const { return content_; }
  double Scale() const { return fit_.scale; }
  // A point of the content in design units, in this view's viewport coordinates.
  QPoint MapFromDesign(QPointF designPoint) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Refit();
  // Repaints the screen over `area` of the content (design units).
  void UpdateDesignArea(const QRect& area);
  QWidget* content_;
  QSize design_;
  TContentProxy* proxy_ = nullptr;
  ScaledFit fit_;
};

}  // namespace ui

#include "ui/ScaledLayout.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <optional>

#include "ui/EmbeddedContent.h"

namespace ui {

// In a window of its own, the control under a press gets the release too (the press grabs the
// mouse), even a control that lets the press pass, such as a label with a click of its own. A
// scene gives the release only to an item that accepted the press, so the proxy accepts it.
// A press that opens a list (a combo box) hands the mouse to the list's own item, and its
// release goes there: the proxy then forgets the control it pressed, as a lost grab means.
// Qt's proxy restores that control after the press, so the next click anywhere would go to
// the combo box again.
class TContentProxy : public QGraphicsProxyWidget {
 public:
  // The areas of the content that the view's paint in progress draws, apart from each other;
  // none outside a paint of the view.
  std::optional<QRegion> paintArea;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
    QGraphicsProxyWidget::mousePressEvent(event);
    if (scene() && scene()->mouseGrabberItem() != this) {
      QEvent lost(QEvent::UngrabMouse);
      ungrabMouseEvent(&lost);
      return;
    }
    event->accept();
  }

  // The view comes with the bounding rectangle of the areas it paints; only the controls in
  // the areas themselves are painted. Their bounding rectangle may span the window (a step light
  // changing with the song's progress bar), and the base class would paint every control in it.
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override {
    QWidget* content = widget();
    if (!content || !content->isVisible()) return;
    QRegion exposed((option->exposedRect & rect()).toAlignedRect());
    if (paintArea) exposed &= *paintArea;
    if (exposed.isEmpty()) return;
    RenderContent(*content, painter, exposed.boundingRect().topLeft(), exposed);
  }
};

void SetControlCursor(QWidget& control, const QCursor& cursor) {
  control.setCursor(cursor);
  if (!control.underMouse()) return;
  if (QGraphicsProxyWidget* proxy = control.window()->graphicsProxyWidget())
    proxy->setCursor(cursor);
}

ScaledFit FitScaled(QSizeF design, QSizeF room) {
  ScaledFit fit;
  if (design.width() <= 0 || design.height() <= 0 || room.width() <= 0 || room.height() <= 0)
    return fit;
  fit.scale = std::min(room.width() / design.width(), room.height() / design.height());
  fit.origin = QPointF((room.width() - design.width() * fit.scale) / 2,
                       (room.height() - design.height() * fit.scale) / 2);
  return fit;
}

TScaledLayout::TScaledLayout(QWidget* parent, QWidget* content, QSize design)
    : QGraphicsView(parent), content_(content), design_(design) {
  setObjectName(QStringLiteral("ScaledLayoutView"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                 QPainter::SmoothPixmapTransform);
  // A control that changes repaints only its own scaled area: while a song plays, the step
  // lights, the slot lights and the progress bar change on every step, and a repaint of the
  // whole window for each would keep the GUI thread painting. The view widens every area by
  // its antialiasing margin, so the pixels at an area's edge come out as in a whole paint.
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  auto* scene = new QGraphicsScene(this);
  scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(design)));
  setScene(scene);
  content_->setFixedSize(design);
  // The content is painted straight onto the screen, area by area, without an image of the
  // whole window in between: with one, every pass repainted the image's bounding rectangle of
  // all areas that changed, and filling and copying that rectangle cost more than the paint.
  proxy_ = new TContentProxy;
  proxy_->setWidget(content_);
  new TContentUpdates(this, *content_, [this](const QRect& area) { UpdateDesignArea(area); });
  scene->addItem(proxy_);
  proxy_->setPos(0, 0);
  setFocusPolicy(Qt::StrongFocus);
  Refit();
}

QPoint TScaledLayout::MapFromDesign(QPointF designPoint) const {
  return mapFromScene(designPoint);
}

void TScaledLayout::UpdateDesignArea(const QRect& area) {
  // Widened by the antialiasing margin, as the view widens the areas of its items.
  viewport()->update(mapFromScene(QRectF(area)).boundingRect().adjusted(-2, -2, 2, 2));
}

void TScaledLayout::paintEvent(QPaintEvent* event) {
  // Each area of the screen back in design units, widened by the pixel that rounding may lose.
  QRegion area;
  for (const QRect& r : event->region())
    area += mapToScene(r).boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
  proxy_->paintArea = area;
  QGraphicsView::paintEvent(event);
  proxy_->paintArea.reset();
}

void TScaledLayout::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  Refit();
}

void TScaledLayout::showEvent(QShowEvent* event) {
  QGraphicsView::showEvent(event);
  Refit();
}

void TScaledLayout::Refit() {
  fit_ = FitScaled(QSizeF(design_), QSizeF(viewport()->size()));
  QTransform t;
  t.scale(fit_.scale, fit_.scale);
  setTransform(t);
  // The scene's origin sits at the fitted corner of the viewport.
  const double s = fit_.scale > 0 ? fit_.scale : 1.0;
  setSceneRect(QRectF(-fit_.origin.x() / s, -fit_.origin.y() / s, viewport()->width() / s,
                      viewport()->height() / s));
}

}  // namespace ui

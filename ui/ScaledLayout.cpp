#include "ui/ScaledLayout.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

#include "ui/RenderContent.h"

namespace ui {

namespace {

// What the pixmap cache holds besides the window's image: images of buttons and the like.
constexpr qint64 kOtherPixmapsKb = 10 * 1024;

// In a window of its own, the control under a press gets the release too (the press grabs the
// mouse), even a control that lets the press pass, such as a label with a click of its own. A
// scene gives the release only to an item that accepted the press, so the proxy accepts it.
// A press that opens a list (a combo box) hands the mouse to the list's own item, and its
// release goes there: the proxy then forgets the control it pressed, as a lost grab means.
// Qt's proxy restores that control after the press, so the next click anywhere would go to
// the combo box again.
class TContentProxy : public QGraphicsProxyWidget {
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

  // The item is drawn through its cache in device coordinates, which keeps every area that
  // changed apart; the painter comes clipped to them. Only the controls in those areas are
  // painted: their bounding rect may span the window (a step light changing with the song's
  // progress bar), and the base class would paint every control within it.
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override {
    QWidget* content = widget();
    if (!content || !content->isVisible()) return;
    const QRect exposedRect = (option->exposedRect & rect()).toAlignedRect();
    QRegion exposed(exposedRect);
    if (painter->hasClipping()) {
      // Widened by a little: the clip, mapped back from device pixels, may have lost part of
      // a pixel at its edges.
      QRegion clip;
      for (const QRect& r : painter->clipRegion()) clip += r.adjusted(-2, -2, 2, 2);
      exposed &= clip;
    }
    if (exposed.isEmpty()) return;
    RenderContent(*content, painter, exposed.boundingRect().topLeft(), exposed);
  }
};

}  // namespace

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
  proxy_ = new TContentProxy;
  proxy_->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
  proxy_->setWidget(content_);
  scene->addItem(proxy_);
  proxy_->setPos(0, 0);
  setFocusPolicy(Qt::StrongFocus);
  Refit();
}

QPoint TScaledLayout::MapFromDesign(QPointF designPoint) const {
  return mapFromScene(designPoint);
}

void TScaledLayout::paintEvent(QPaintEvent* event) {
  // The pixmap cache trims itself every ten to thirty seconds, also while the window's image is
  // in use: by a quarter of what it holds, least recently used first, and the window's image is
  // most of what it holds, so the trim would take it and the next paint would paint the whole
  // window again. A stand-in as large, used before the window's image at every paint, is what
  // a trim takes instead; it comes back at the next paint. Its pixels are never written, so it
  // takes address space, not memory.
  QPixmap standIn;
  if (!QPixmapCache::find(standIn_, &standIn) || standIn.size() != CacheSize()) {
    QPixmapCache::remove(standIn_);
    standIn_ = QPixmapCache::insert(QPixmap(CacheSize()));
  }
  QGraphicsView::paintEvent(event);
}

QSize TScaledLayout::CacheSize() const {
  const qreal ratio = devicePixelRatioF();
  return QSize(static_cast<int>(viewport()->width() * ratio),
               static_cast<int>(viewport()->height() * ratio));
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
  // The item's cache lives in the pixmap cache, with its stand-in: one that cannot hold them
  // would drop the image, and every change would paint the whole window again.
  const QSize size = CacheSize();
  const qint64 cacheKb = static_cast<qint64>(size.width()) * size.height() * 4 / 1024;
  if (QPixmapCache::cacheLimit() < 3 * cacheKb + kOtherPixmapsKb)
    QPixmapCache::setCacheLimit(static_cast<int>(3 * cacheKb + kOtherPixmapsKb));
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

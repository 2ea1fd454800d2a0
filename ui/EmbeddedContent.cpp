#include "ui/EmbeddedContent.h"

#include <QtWidgets/private/qgraphicsitem_p.h>
#include <QtWidgets/private/qwidget_p.h>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QWidget>
#include <utility>

namespace ui {

void RenderContent(QWidget& content, QPainter* painter, QPoint targetOffset,
                   const QRegion& exposed) {
  QWidgetPrivate* d = QWidgetPrivate::get(&content);
  d->createExtra();  // does nothing once the widget has its extra data
  // Qt's own mark of a render in progress: with it, render takes the region as it is.
  const bool nested = d->extra->inRenderWithPainter;
  d->extra->inRenderWithPainter = true;
  content.render(painter, targetOffset, exposed);
  d->extra->inRenderWithPainter = nested;
}

TContentUpdates::TContentUpdates(QObject* owner, QWidget& content,
                                 std::function<void(const QRect&)> changed)
    : QObject(owner),
      content_(content),
      changed_(std::move(changed)),
      gatherer_(std::make_unique<QGraphicsProxyWidget>()) {
  // Only a cached item keeps the areas it is given.
  gatherer_->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
  content_.installEventFilter(this);
}

TContentUpdates::~TContentUpdates() = default;

bool TContentUpdates::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &content_ || event->type() != QEvent::UpdateRequest)
    return QObject::eventFilter(watched, event);
  QWidgetPrivate* d = QWidgetPrivate::get(&content_);
  if (!d->extra || !d->extra->proxyWidget) return false;
  // The window's repaint manager gives an embedded window's changed areas to its item, one
  // update per area; the gatherer takes them for the time of this pass.
  QGraphicsProxyWidget* embedding = d->extra->proxyWidget;
  d->extra->proxyWidget = gatherer_.get();
  d->syncBackingStore();
  d->extra->proxyWidget = embedding;
  QGraphicsItemCache* areas = QGraphicsItemPrivate::get(gatherer_.get())->extraItemCache();
  const QList<QRectF> exposed = std::exchange(areas->exposed, {});
  if (std::exchange(areas->allExposed, false)) {
    changed_(content_.rect());
  } else {
    for (const QRectF& area : exposed) changed_(area.toAlignedRect());
  }
  return true;
}

}  // namespace ui

#include "ui/RenderContent.h"

#include <QtWidgets/private/qwidget_p.h>
#include <QWidget>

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

}  // namespace ui

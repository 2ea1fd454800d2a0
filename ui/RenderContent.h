#pragma once
// Paints the areas `exposed` of a window embedded in a scaled view, as QWidget::render does,
// without the walk over the whole window that render makes first on every call: it delivers
// the move and resize events still pending on any of the window's widgets, and with a few
// thousand controls that walk was the largest single cost of a paint while a song played.
// Such events are pending only on hidden widgets, which get them when they are shown, so the
// walk finds nothing to do; the content is painted as render paints a widget inside another
// widget's render.
//
// GUI thread only.
#include <QPoint>
#include <QRegion>

class QPainter;
class QWidget;

namespace ui {

void RenderContent(QWidget& content, QPainter* painter, QPoint targetOffset,
                   const QRegion& exposed);

}  // namespace ui

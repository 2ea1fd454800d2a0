#pragma once
// What a scaled view needs of the window it embeds that Qt's embedding does not give it.
//
// Painting: RenderContent paints the areas `exposed` of the window, as QWidget::render does,
// without the walk over the whole window that render makes first on every call: it delivers
// the move and resize events still pending on any of the window's widgets, and with a few
// thousand controls that walk was the largest single cost of a paint while a song played.
// Such events are pending only on hidden widgets, which get them when they are shown, so the
// walk finds nothing to do; the content is painted as render paints a widget inside another
// widget's render.
//
// Changes: the item that embeds the window unites every area that changed in one pass into one
// rectangle, so a step light and the song's progress bar, far apart, had the whole window
// between them drawn again. TContentUpdates hands each changed area to the view on its own.
//
// Both reach into Qt's private widget headers (Debian's qt6-base-private-dev, of the installed
// Qt's own version): a new Qt version needs them checked again.
//
// GUI thread only.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <functional>
#include <memory>

class QGraphicsProxyWidget;
class QPainter;
class QWidget;

namespace ui {

void RenderContent(QWidget& content, QPainter* painter, QPoint targetOffset,
                   const QRegion& exposed);

// Watches `content`, a window embedded in a graphics view, and gives every area of it that
// needs painting to `changed`, in the content's coordinates, instead of to the embedding item.
// `owner` (the view) owns it.
class TContentUpdates : public QObject {
 public:
  TContentUpdates(QObject* owner, QWidget& content, std::function<void(const QRect&)> changed);
  ~TContentUpdates() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& content_;
  std::function<void(const QRect&)> changed_;
  // Collects the areas in place of the embedding item while the content's changes are taken:
  // an item in no scene keeps the areas it is given and passes them on to nothing.
  std::unique_ptr<QGraphicsProxyWidget> gatherer_;
};

}  // namespace ui

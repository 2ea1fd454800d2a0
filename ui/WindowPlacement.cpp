#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace ui {

namespace {

QPointer<QWidget> g_mainWindow;

// The frame the window manager has put around `window`; none before the window is shown, or
// without a window manager.
QMargins FrameOf(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle && window.isVisible() ? handle->frameMargins() : QMargins();
}

QRect AvailableOf(const QWidget& window) {
  const QScreen* screen = window.screen();
  return screen ? screen->availableGeometry() : QRect();
}

// Fits a main window again when the window manager has framed it: the first fit could not know
// the frame. The frame is known once the window is on the screen (a window manager frames a
// window before it maps it), which its first exposure tells; a window manager that keeps the
// client area in place sends no move. Only once; after that the window is the user's.
class FrameWatch : public QObject {
 public:
  FrameWatch(QWidget& window, std::function<void(QMargins)> fit)
      : QObject(&window), window_(window), fit_(std::move(fit)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (watched == &window_ && !handle_) {
          handle_ = window_.windowHandle();
          if (handle_) handle_->installEventFilter(this);
        }
        [[fallthrough]];
      case QEvent::Expose:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
        if (const QMargins frame = FrameOf(window_); !frame.isNull()) {
          Stop();
          fit_(frame);
        }
        break;
      case QEvent::Close:
        Stop();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Stop() {
    window_.removeEventFilter(this);
    if (handle_) handle_->removeEventFilter(this);
    deleteLater();
  }
  QWidget& window_;
  QPointer<QWindow> handle_;
  std::function<void(QMargins)> fit_;
};

// Centres a dialog on its owner when it is shown: when its window is about to appear, after
// the dialog has handled its own show event, so that it has its final size (a message box sizes
// itself then) and Qt's own placement is done. Both show events go on as they would.
class CentreOnShow : public QObject {
 public:
  CentreOnShow(QWidget& dialog, QWidget* owner) : QObject(&dialog), dialog_(dialog), owner_(owner) {
    dialog.installEventFilter(this);
  }

  static void Centre(QWidget& dialog, const QWidget& owner) {
    QMargins frame = FrameOf(dialog);
    if (frame.isNull()) frame = FrameOf(owner);  // its frame will be much like the owner's
    const QPoint framePos =
        CentredFramePos(dialog.size().grownBy(frame), owner.frameGeometry(), AvailableOf(owner));
    // move() places the client area at the point plus the frame that Qt knows of, which is
    // none before the window manager has framed the dialog.
    const QPoint known = dialog.geometry().topLeft() - dialog.pos();
    dialog.move(framePos + QPoint(frame.left(), frame.top()) - known);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || event->spontaneous()) return false;
    if (watched == &dialog_) {
      // The dialog's window exists by now; it is shown right after this event.
      window_ = dialog_.windowHandle();
      if (window_) window_->installEventFilter(this);
    } else if (watched == window_) {
      dialog_.removeEventFilter(this);
      window_->removeEventFilter(this);
      deleteLater();
      if (owner_ && owner_->isVisible()) Centre(dialog_, *owner_);
    }
    return false;
  }

 private:
  QWidget& dialog_;
  QPointer<QWidget> owner_;
  QPointer<QWindow> window_;
};

}  // namespace

QRect FittedClientRect(QSize design, const QRect& available, const QMargins& frame) {
  const int roomW = available.width() - frame.left() - frame.right();
  const int roomH = available.height() - frame.top() - frame.bottom();
  if (design.isEmpty() || roomW <= 0 || roomH <= 0) return {};
  // The side that limits the scale takes the whole room; the other follows the proportions.
  QSize client;
  if (qint64(roomW) * design.height() <= qint64(roomH) * design.width())
    client = QSize(roomW, int(qint64(roomW) * design.height() / design.width()));
  else
    client = QSize(int(qint64(roomH) * design.width() / design.height()), roomH);
  const QSize outer = client.grownBy(frame);
  const QPoint corner(available.x() + (available.width() - outer.width()) / 2 + frame.left(),
                      available.y() + (available.height() - outer.height()) / 2 + frame.top());
  return {corner, client};
}

void FitWindowToScreen(QWidget& window, QSize design, std::function<void()> fitted) {
  const auto fit = [&window, design, fitted](QMargins frame) {
    const QRect client = FittedClientRect(design, AvailableOf(window), frame);
    if (!client.isEmpty()) window.setGeometry(client);
    if (fitted) fitted();
  };
  fit(FrameOf(window));
  if (FrameOf(window).isNull()) new FrameWatch(window, fit);
}

QPoint CentredFramePos(QSize frameSize, const QRect& ownerFrame, const QRect& available) {
  QPoint p(ownerFrame.x() + (ownerFrame.width() - frameSize.width()) / 2,
           ownerFrame.y() + (ownerFrame.height() - frameSize.height()) / 2);
  if (available.isEmpty()) return p;
  p.setX(std::max(available.left(), std::min(p.x(), available.right() + 1 - frameSize.width())));
  p.setY(std::max(available.top(), std::min(p.y(), available.bottom() + 1 - frameSize.height())));
  return p;
}

QWidget* ShownWindow(QWidget* widget) {
  QWidget* w = widget ? widget->window() : nullptr;
  while (w && w->graphicsProxyWidget()) {
    const QGraphicsScene* scene = w->graphicsProxyWidget()->scene();
    const QList<QGraphicsView*> views = scene ? scene->views() : QList<QGraphicsView*>();
    w = views.isEmpty() ? nullptr : views.constFirst()->window();
  }
  return w;
}

QWidget* DialogOwner() {
  for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow(),
                             static_cast<QWidget*>(g_mainWindow.data())}) {
    QWidget* shown = ShownWindow(candidate);
    if (shown && shown->isVisible()) return shown;
  }
  return nullptr;
}

void SetMainWindow(QWidget* window) {
  g_mainWindow = window;
}

void CentreWhenShown(QWidget& dialog, QWidget* owner) {
  if (!owner) owner = DialogOwner();
  owner = ShownWindow(owner);
  if (!owner || owner == &dialog) return;
  if (dialog.isVisible())
    CentreOnShow::Centre(dialog, *owner);
  else
    new CentreOnShow(dialog, owner);
}

}  // namespace ui

#include "platform/vst/EditorWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QResizeEvent>

namespace platform::vst {

EditorWindow::EditorWindow(const QString& title) : QWidget(nullptr, Qt::Window) {
  setWindowTitle(title);
  setAttribute(Qt::WA_NativeWindow);
  // The plug-in paints the whole window: Qt must not paint over it.
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(400, 300);
}

bool EditorWindow::CanEmbed() {
  return QGuiApplication::platformName() == QStringLiteral("xcb");
}

quintptr EditorWindow::NativeParent() {
  if (!CanEmbed()) return 0;
  return static_cast<quintptr>(winId());
}

void EditorWindow::SetEditorSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  settingSize_ = true;
  resize(width, height);
  settingSize_ = false;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}

void EditorWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!settingSize_ && OnResized) OnResized(event->size().width(), event->size().height());
}

}  // namespace platform::vst

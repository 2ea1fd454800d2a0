/*
 * Starts the window program: RunClefwarden makes the application, shows the main form and runs the
 * event loop, whose exit code it returns.
 */
#include "viewer/UnitViewerMain.h"

#include <QKeyEvent>

#include "platform/core/Processes.h"
#include "ui/Application.h"

namespace clefwarden {

TFormMain::TFormMain(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("Clefwarden"));
  resize(1000, 700);
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    platform::EndOwnProcess(0);
  }
  QWidget::keyPressEvent(event);
}

int RunClefwarden(int argc, char** argv) {
  // The application object must exist before any widget is made.
  ui::TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Clefwarden"));
  QApplication::setQuitOnLastWindowClosed(true);
  auto* form = new TFormMain();
  form->show();
  // A variable set to an empty value counts as set too.
  if (qEnvironmentVariableIsSet("ZT_TRACE_WINDOWS"))
    qInfo("window shown: %s", qPrintable(form->windowTitle()));
  return QApplication::exec();
}

}  // namespace clefwarden

#include "viewer/symbols/DrawingErrors.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSet>

#include "ui/DialogService.h"

namespace clefwarden {

void ReportDrawingError(const QString& text) {
  static QSet<QString> reported;
  if (reported.contains(text)) return;
  reported.insert(text);
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) {
    // Without an event loop nothing is being painted on screen: tell at once.
    ui::Dialogs().ShowMessage(text);
    return;
  }
  QMetaObject::invokeMethod(
      app, [text] { ui::Dialogs().ShowMessage(text); }, Qt::QueuedConnection);
}

}  // namespace clefwarden

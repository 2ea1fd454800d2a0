#pragma once
// Acting on the real dialogs of the dialog service in a test. A dialog runs an event loop of its
// own until it is answered, so the test acts on it from a timer once it is shown.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "tests/TestSupport.h"

namespace test_support {

// Runs `act` on the first shown window of type T (a file dialog, a message box) once there is
// one.
template <class T>
void WhenShown(std::function<void(T&)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<T*>(w); shown && shown->isVisible()) {
        poll->stop();
        poll->deleteLater();
        act(*shown);
        return;
      }
  });
  poll->start(10);
}

// Types `name` over the name box of a shown file dialog, as the user does once the dialog has
// the focus, and presses Return. False when the dialog has no name box or never gets the focus.
inline bool TypeFileName(QFileDialog& dlg, const QString& name) {
  auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!edit) return false;
  // Without the focus the box shows what is selected in the list, not what is typed.
  dlg.activateWindow();
  edit->setFocus();
  if (!SpinUntil([edit] { return edit->hasFocus(); })) return false;
  edit->selectAll();
  QTest::keyClicks(edit, name);
  QTest::keyClick(edit, Qt::Key_Return);
  return true;
}

}  // namespace test_support

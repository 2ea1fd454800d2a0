#pragma once
// Acting on the real dialogs of the dialog service in a test. A dialog runs an event loop of its
// own until it is answered, so the test acts on it from a timer once it is shown.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

#include "tests/TestSupport.h"

namespace test_support {

// Runs `act` on the first shown window of type T (a file dialog, a message box) once there is
// one; a watch with an `owner` ends with it.
template <class T>
void WhenShown(std::function<void(T&)> act, QObject* owner = nullptr) {
  auto* poll = new QTimer(owner);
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

// What the next file dialog did with a name typed into it: the questions it asked, each answered
// No, and whether it was still open after them (it is then cancelled).
struct TypedName {
  QStringList questions;
  bool openAfterNo = false;
};

// In the next file dialog shown, types `name` and presses Return, answering No to any question
// that comes; `result` tells what happened.
inline void TypeIntoNextFileDialog(const QString& name, TypedName& result) {
  WhenShown<QFileDialog>([name, &result](QFileDialog& dlg) {
    WhenShown<QMessageBox>(
        [&result](QMessageBox& box) {
          result.questions << box.text();
          QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
        },
        &dlg);
    if (!TypeFileName(dlg, name)) {
      ADD_FAILURE() << "no name could be typed into the dialog";
      dlg.reject();
      return;
    }
    result.openAfterNo = dlg.isVisible();
    if (result.openAfterNo) dlg.reject();
  });
}

}  // namespace test_support

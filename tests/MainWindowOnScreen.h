#pragma once
// The main window as a first run shows it to a musician, for the tests that look at it: the
// windows are created (the first run's properties dialog closed, its demo offer declined), the
// splash does not run the start-up meanwhile, and the main window covers the whole screen.
#include <QRect>
#include <QSize>

#include "app/MainBlock.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "ui/ScriptedDialogService.h"
#include "ui/Timer.h"

namespace test_support {

inline void ShowMainWindowOnScreen(ui::ScriptedDialogService& dialogs, QSize screen) {
  dialogs.QueueClose();   // a first run's properties dialog
  dialogs.QueueFile("");  // and its demo offer
  CreateZentrilloWindows();
  FormStart->TimerStart->SetEnabled(false);
  FormMain->resize(screen);
  FormMain->show();
  // Without a window manager nothing maximises the window: it takes the screen by hand.
  FormMain->setGeometry(QRect(QPoint(0, 0), screen));
}

}  // namespace test_support

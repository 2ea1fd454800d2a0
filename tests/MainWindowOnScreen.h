#pragma once
// The main window as a first run shows it to a musician, for the tests that look at it: the
// windows are created (the first run's properties dialog closed, its demo offer declined), the
// splash does not run the start-up meanwhile, and the main window opens where the program
// places it: as large as the screen holds it at the design's proportions, centred.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>

#include "app/MainBlock.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"
#include "ui/ScaledLayout.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/WindowPlacement.h"

namespace test_support {

inline void ShowMainWindowOnScreen(ui::ScriptedDialogService& dialogs, QSize screen) {
  dialogs.QueueClose();   // a first run's properties dialog
  dialogs.QueueFile("");  // and its demo offer
  CreateZentrilloWindows();
  // The splash's hand-over, as its timer makes it: the question box's panel shows from now on.
  FormStart->TimerStart->SetEnabled(false);
  FormStart->PanelDlg->show();
  FormStart->setWindowTitle(TFormStart::kDialogCaption);
  FormMain->show();
  // Offscreen there is no screen of the size the tests work on: the window takes it by hand.
  if (!CurrentScreen().real) FormMain->resize(screen);
}

// Where the program opens the main window on the test's X screen, which has no window manager:
// no frame.
inline QRect OpenedMainWindowRect() {
  return ui::FittedClientRect(QSize(TFormMain::kDesignWidth, TFormMain::kDesignHeight),
                              QGuiApplication::primaryScreen()->availableGeometry(), {});
}

// The main window that ShowMainWindowOnScreen showed has its place and the start-up is done
// (Play answers); false when that never comes. Offscreen the window takes whatever size the
// platform gives it.
inline bool MainWindowStarted() {
  const bool real = CurrentScreen().real;
  return SpinUntil([real] {
    const QSize view = FormMain->ScaledView->viewport()->size();
    return FormMain->SpBtnPlay->isEnabled() &&
           (real ? view == OpenedMainWindowRect().size() : !view.isEmpty());
  });
}

}  // namespace test_support

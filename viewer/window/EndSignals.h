#pragma once
// SIGTERM and SIGINT close the main window as its close button does, so that its questions
// still come (Zentrillo ends a running score program by SIGTERM). The signal handler only
// writes to a pipe; the window is closed on the GUI thread.
class QWidget;

namespace clefwarden {

// Installs the handlers for the program's lifetime.
void CloseOnEndSignals(QWidget* window);

}  // namespace clefwarden

#pragma once
// SIGTERM and SIGINT ask the program to end (Zentrillo ends a running score program by
// SIGTERM). The signal handler only writes to a pipe; `onSignal` runs on the GUI thread.
#include <functional>

class QObject;

namespace clefwarden {

// Installs the handlers for the program's lifetime; `context` owns the pipe's notifier.
void OnEndSignals(QObject* context, std::function<void()> onSignal);

}  // namespace clefwarden

#pragma once
// Handlers as the forms use them, and the boundary where the framework calls them.
//
// A handler fired from code is a plain call: an exception raised inside goes back to the
// caller and on up to the event that started it. Where the framework calls into our code
// (signals, timers, events, device callbacks handed to the GUI thread) the call runs inside
// Guard, which shows the exception's text in a message box, as the default handler would.
#include <QString>
#include <exception>
#include <functional>

class QObject;

namespace ui {

using Handler = std::function<void(QObject* sender)>;

// Shows an exception's text through the dialog service.
void ShowException(const QString& text);

template <class F>
void Guard(F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    ShowException(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowException(QStringLiteral("Unknown exception"));
  }
}

// Runs `handler` with `sender` when it is set.
inline void Fire(const Handler& handler, QObject* sender) {
  if (handler) handler(sender);
}

// Fires at a framework boundary: exceptions are shown, never passed on.
inline void FireGuarded(const Handler& handler, QObject* sender) noexcept {
  Guard([&] { Fire(handler, sender); });
}

}  // namespace ui

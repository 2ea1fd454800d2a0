#include "ui/Application.h"

#include <QFont>
#include <algorithm>
#include <vector>

#include "platform/core/Memory.h"
#include "ui/Events.h"

namespace ui {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  platform::KeepFreedMemory();
  setQuitOnLastWindowClosed(false);
  InstallFontSubstitutes();
}

namespace {

struct OnItsWay {
  const QEvent* event;
  bool seen;
};
// The key events being delivered, the outermost first; a dialog's event loop inside a
// delivery adds its own on top and removes them before the outer one goes on.
std::vector<OnItsWay> g_keysOnTheirWay;

bool IsKeyEvent(const QEvent* e) {
  return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
         e->type() == QEvent::ShortcutOverride;
}

}  // namespace

KeySight SeeKeyEvent(const QEvent* event) {
  for (auto it = g_keysOnTheirWay.rbegin(); it != g_keysOnTheirWay.rend(); ++it) {
    if (it->event != event) continue;
    if (it->seen) return KeySight::Again;
    it->seen = true;
    return KeySight::First;
  }
  return KeySight::Untracked;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  const bool outermost =
      IsKeyEvent(event) && std::none_of(g_keysOnTheirWay.begin(), g_keysOnTheirWay.end(),
                                        [event](const OnItsWay& w) { return w.event == event; });
  if (outermost) g_keysOnTheirWay.push_back({event, false});
  // On every way out, also an exception that passes the guard.
  struct Arrived {
    const QEvent* event;
    ~Arrived() {
      if (!event) return;
      const auto it = std::find_if(g_keysOnTheirWay.begin(), g_keysOnTheirWay.end(),
                                   [this](const OnItsWay& w) { return w.event == event; });
      if (it != g_keysOnTheirWay.end()) g_keysOnTheirWay.erase(it);
    }
  } arrived{outermost ? event : nullptr};
  bool handled = false;
  Guard([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

void InstallFontSubstitutes() {
  QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Serif"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"));
}

}  // namespace ui

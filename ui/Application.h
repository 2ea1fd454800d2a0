#pragma once
#include <QApplication>

namespace ui {

// The application object: no exception leaves an event handler; its text is shown instead.
// The last window closed does not end the program: the programs end themselves. Freed memory
// stays with the process (platform::KeepFreedMemory).
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// A key event travels to several receivers: the control in focus and its parents, and through
// an embedded view (a graphics proxy hands it to the control in focus, then to each of its
// parents, and each of those hands it up again). The application object knows which key
// events are on their way, so that a key is answered once however often it is seen.
enum class KeySight {
  First,     // the first time this event on its way is asked about
  Again,     // asked about before, on the same way
  Untracked  // not delivered through TApplication
};
KeySight SeeKeyEvent(const QEvent* event);

// Substitutes Debian fonts for the fonts the forms name.
void InstallFontSubstitutes();

}  // namespace ui

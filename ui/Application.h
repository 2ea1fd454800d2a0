#pragma once
#include <QApplication>

namespace ui {

// The application object: no exception leaves an event handler; its text is shown instead.
// The last window closed does not end the program: the programs end themselves.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Substitutes Debian fonts for the fonts the forms name.
void InstallFontSubstitutes();

}  // namespace ui

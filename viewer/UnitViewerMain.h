#pragma once
// The main window of Clefwarden, the score program.
#include <QWidget>

namespace clefwarden {

class TFormMain : public QWidget {
  Q_OBJECT
 public:
  explicit TFormMain(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

int RunClefwarden(int argc, char** argv);

}  // namespace clefwarden

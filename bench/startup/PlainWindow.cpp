// The least a Qt program can do: one empty QWidget shown, as the start-up benchmark's floor.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(640, 480);
  window.show();
  qInfo("window shown: plain");
  return QApplication::exec();
}

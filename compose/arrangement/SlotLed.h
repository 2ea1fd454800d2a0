#pragma once
// The light of one arrangement slot: a level from 0 to 100 drawn in one of four looks (holds a
// box, empty, selected, played), with click and double-click handlers. A double click arrives
// as click, double-click; its second release runs nothing more.
#include <QWidget>

#include "ui/Events.h"

namespace arrangement {

class TSlotLed : public QWidget {
  Q_OBJECT
 public:
  TSlotLed(QWidget* parent, const QString& name, int tag);

  int Tag = 0;
  ui::Handler OnClick;
  ui::Handler OnDblClick;

  // The level drawn; a new one repaints the light.
  double Shown() const { return shown_; }
  void Show(double value);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  double shown_ = 30;
  bool afterDoubleClick_ = false;
};

}  // namespace arrangement

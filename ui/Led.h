#pragma once
// An on/off light. A click runs OnClick (when set); the second press of a double click runs
// nothing more, so a double click is one click.
#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "ui/Events.h"

namespace ui {

class TLed : public QWidget {
 public:
  TLed(QWidget* parent, const QString& name, QColor lit = Qt::green) : QWidget(parent), lit_(lit) {
    setObjectName(name);
    setFixedSize(14, 14);
  }

  bool Active() const { return active_; }
  void SetActive(bool on) {
    if (on == active_) return;
    active_ = on;
    update();
  }

  Handler OnClick;
  // What a user's click does.
  void Click() { Fire(OnClick, this); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(active_ ? lit_ : lit_.darker(400));
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (afterDoubleClick_) {
      afterDoubleClick_ = false;
      return;
    }
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
      FireGuarded(OnClick, this);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    afterDoubleClick_ = true;
    e->accept();
  }

 private:
  QColor lit_;
  bool active_ = false;
  bool afterDoubleClick_ = false;
};

}  // namespace ui

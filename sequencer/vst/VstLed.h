#pragma once
// The effect loader's LED: lit while an effect is in the chain.
#include <QPainter>
#include <QWidget>

class TVstLed final : public QWidget {
 public:
  TVstLed(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    setFixedSize(14, 14);
  }
  bool Active() const { return active_; }
  void SetActive(bool on) {
    if (on == active_) return;
    active_ = on;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(active_ ? QColor(Qt::green) : QColor(Qt::green).darker(400));
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
  }

 private:
  bool active_ = false;
};

#pragma once
// Tells a speed button's click handler that the click it runs is the one that closes a double
// click (the release of the second press), so that a double click can set its final state in
// its own handler and leave nothing for that click to finish. A click fired from code, or one
// whose double click was released off the button, is never a closing click.
#include <QEvent>
#include <QObject>

namespace arrangement {

class TClosingClick : public QObject {
 public:
  explicit TClosingClick(QObject* button) : QObject(button) { button->installEventFilter(this); }

  bool Active() const { return active_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        armed_ = false;
        break;
      case QEvent::MouseButtonDblClick:
        armed_ = true;
        break;
      case QEvent::MouseButtonRelease:
        if (armed_) {
          // The button handles its release here, with the mark set around it.
          armed_ = false;
          active_ = true;
          struct Clear {
            bool& flag;
            ~Clear() { flag = false; }
          } clear{active_};
          watched->event(e);
          return true;
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  bool armed_ = false;
  bool active_ = false;
};

}  // namespace arrangement

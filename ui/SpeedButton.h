#pragma once
// A speed button as the forms use it.
//
// - A click toggles IsPressed before OnClick runs when StaysPressed is set; with a GroupName the
//   click presses it and releases the other buttons of that group in the same window.
// - SetIsPressed from code changes the state only: it never clicks.
// - A double click arrives as OnClick, OnDblClick, OnClick.
// - ImageIndex and Tag are plain values the handlers read back.
#include <QPushButton>

#include "ui/Events.h"

namespace ui {

class TSpeedButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent = nullptr, const QString& name = {});

  bool IsPressed() const { return isChecked(); }
  void SetIsPressed(bool pressed);

  bool StaysPressed = false;
  QString GroupName;
  int ImageIndex = -1;
  int Tag = 0;

  Handler OnClick;
  Handler OnDblClick;

  // What a user's click does: the state rule, then OnClick (as a plain call).
  void Click();

 protected:
  void nextCheckState() override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void ApplyClickState();
};

}  // namespace ui

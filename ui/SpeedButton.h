#pragma once
// A speed button as the forms use it.
//
// - A click toggles IsPressed before OnClick runs when StaysPressed is set; with a GroupName the
//   click presses it and releases the other buttons of that group in the same window.
// - SetIsPressed from code changes the state only: it never clicks.
// - A double click arrives as OnClick, OnDblClick, OnClick.
// - ImageIndex is the picture's index in the window's image list (ui/ImageList.h): handlers read
//   it back as a state, and assigning it shows that picture (-1: none). Tag is a plain value.
#include <QPushButton>

#include "ui/Events.h"

namespace ui {

class TSpeedButton;

// An index that shows its picture on the button when assigned; it reads as a plain int.
class TImageIndex {
 public:
  explicit TImageIndex(TSpeedButton& owner) : owner_(owner) {}
  TImageIndex(const TImageIndex&) = delete;
  TImageIndex& operator=(const TImageIndex& other) { return *this = other.index_; }
  TImageIndex& operator=(int index);
  operator int() const { return index_; }

 private:
  TSpeedButton& owner_;
  int index_ = -1;
};

class TSpeedButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent = nullptr, const QString& name = {});

  bool IsPressed() const { return isChecked(); }
  void SetIsPressed(bool pressed);

  bool StaysPressed = false;
  QString GroupName;
  TImageIndex ImageIndex{*this};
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

/*
 * Keeps a checkable push button's state by its own rule instead of Qt's. A user's click arrives
 * through nextCheckState and a call to Click() comes in directly; both pass ApplyClickState, so
 * OnClick sees the new state. The handler is fired guarded for the user and plainly for code.
 */
#include "ui/SpeedButton.h"

#include <QMouseEvent>

#include "ui/ImageList.h"

namespace ui {

TImageIndex& TImageIndex::operator=(int index) {
  if (index == index_) return *this;
  index_ = index;
  owner_.setIcon(ListImage(index));
  return *this;
}

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name) : QPushButton(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QAbstractButton::clicked, this, [this] { FireGuarded(OnClick, this); });
}

void TSpeedButton::SetIsPressed(bool pressed) {
  // Blocking the signals keeps a state set here, also on released group members, from emitting
  // toggled.
  const QSignalBlocker block(this);
  setChecked(pressed);
}

void TSpeedButton::ApplyClickState() {
  if (!StaysPressed) return;
  if (GroupName.isEmpty()) {
    SetIsPressed(!IsPressed());
    return;
  }
  for (TSpeedButton* other : window()->findChildren<TSpeedButton*>())
    if (other != this && other->GroupName == GroupName) other->SetIsPressed(false);
  SetIsPressed(true);
}

// Qt asks this on a user's click, before `clicked` is emitted.
void TSpeedButton::nextCheckState() {
  ApplyClickState();
}

void TSpeedButton::Click() {
  ApplyClickState();
  Fire(OnClick, this);
}

void TSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FireGuarded(OnDblClick, this);
  // The second press; its release gives the second click.
  QPushButton::mouseDoubleClickEvent(event);
}

}  // namespace ui

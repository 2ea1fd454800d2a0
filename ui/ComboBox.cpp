#include "ui/ComboBox.h"

#include <QWheelEvent>

namespace ui {

TComboBox::TComboBox(QWidget* parent, const QString& name) : QComboBox(parent) {
  if (!name.isEmpty()) setObjectName(name);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
    if (!silent_) FireGuarded(OnChange, this);
  });
}

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= count()) index = -1;
  if (index == currentIndex()) return;
  silent_ = true;
  setCurrentIndex(index);
  silent_ = false;
  Fire(OnChange, this);
}

void TComboBox::Clear() {
  silent_ = true;
  clear();
  silent_ = false;
}

void TComboBox::AddItems(const QStringList& items) {
  // Adding the first item to an empty box selects it; keep the box's selection as it was.
  silent_ = true;
  const int before = currentIndex();
  addItems(items);
  setCurrentIndex(before);
  silent_ = false;
}

void TComboBox::AddItem(const QString& item) {
  AddItems({item});
}

void TComboBox::wheelEvent(QWheelEvent* event) {
  if (!AcceptsWheel) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

}  // namespace ui

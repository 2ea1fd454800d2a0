/*
 * Tells a new choice from a repeated click by comparing the triggered item with the remembered
 * one. Checking an item from code runs no handler, because the group listens to the triggered
 * signal, which setChecked does not send.
 */
#include "viewer/window/RadioGroup.h"

#include <QMenu>

namespace clefwarden {

TRadioGroup::TRadioGroup(QObject* parent, THandler onChoice, THandler onRepeat)
    : QActionGroup(parent), onChoice_(std::move(onChoice)), onRepeat_(std::move(onRepeat)) {
  setExclusive(true);
  connect(this, &QActionGroup::triggered, this, &TRadioGroup::Triggered);
}

QAction* TRadioGroup::Add(QMenu* menu, const QString& caption, int tag, const QString& name) {
  QAction* item = menu->addAction(caption);
  if (!name.isEmpty()) item->setObjectName(name);
  item->setCheckable(true);
  item->setData(tag);
  addAction(item);
  return item;
}

void TRadioGroup::Check(QAction* item) {
  if (!item) return;
  item->setChecked(true);
  chosen_ = item;
}

QAction* TRadioGroup::ByTag(int tag) const {
  for (QAction* item : actions())
    if (TagOf(item) == tag) return item;
  return nullptr;
}

void TRadioGroup::Remove(QAction* item) {
  removeAction(item);
  delete item;  // leaves its menu too
  // The QPointer turned null if the deleted item was the chosen one.
  if (!chosen_) chosen_ = checkedAction();
}

int TRadioGroup::TagOf(const QAction* item) {
  // Null gives 0, the same as an item tagged 0.
  return item ? item->data().toInt() : 0;
}

void TRadioGroup::Triggered(QAction* item) {
  if (item == chosen_) {
    if (onRepeat_) onRepeat_(item);
    return;
  }
  // Stored before the handler runs, so a Check made inside the handler is not overwritten.
  chosen_ = item;
  if (onChoice_) onChoice_(item);
}

}  // namespace clefwarden

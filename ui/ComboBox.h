#pragma once
// A combo box whose change handler runs only on a real change of the selected position,
// by the user or by SetItemIndex. Filling and emptying the list run nothing.
#include <QComboBox>

#include "ui/Events.h"

namespace ui {

class TComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TComboBox(QWidget* parent = nullptr, const QString& name = {});

  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index);
  void Clear();
  void AddItems(const QStringList& items);
  void AddItem(const QString& item);

  bool AcceptsWheel = true;
  int Tag = 0;
  Handler OnChange;

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool silent_ = false;
};

}  // namespace ui

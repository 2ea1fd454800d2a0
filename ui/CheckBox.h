#pragma once
// A check box whose change handler runs when its state really changes, by the user or by code.
#include <QCheckBox>

#include "ui/Events.h"

namespace ui {

class TCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit TCheckBox(QWidget* parent = nullptr, const QString& name = {});

  bool IsChecked() const { return isChecked(); }
  void SetIsChecked(bool checked);

  int Tag = 0;
  Handler OnChange;

 private:
  bool silent_ = false;
};

}  // namespace ui

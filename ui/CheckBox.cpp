#include "ui/CheckBox.h"

namespace ui {

TCheckBox::TCheckBox(QWidget* parent, const QString& name) : QCheckBox(parent) {
  if (!name.isEmpty()) setObjectName(name);
  connect(this, &QCheckBox::toggled, this, [this](bool) {
    if (!silent_) FireGuarded(OnChange, this);
  });
}

void TCheckBox::SetIsChecked(bool checked) {
  if (checked == isChecked()) return;
  silent_ = true;
  setChecked(checked);
  silent_ = false;
  Fire(OnChange, this);
}

}  // namespace ui

/*
 * Adds to a whole-number Qt spin box a change handler, fired guarded from Qt's own value changes
 * and plainly from SetValue.
 */
#include "ui/SpinBox.h"

#include <QWheelEvent>
#include <algorithm>

#include "platform/core/Numbers.h"

namespace ui {

TSpinBox::TSpinBox(QWidget* parent, const QString& name) : QDoubleSpinBox(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setDecimals(0);
  connect(this, &QDoubleSpinBox::valueChanged, this, [this](double) {
    if (!silent_) FireGuarded(OnChange, this);
  });
}

int TSpinBox::RoundedValue() const {
  return static_cast<int>(platform::Round(value()));
}

void TSpinBox::SetValue(double v) {
  v = std::clamp(v, minimum(), maximum());
  if (v == value()) return;
  // setValue emits valueChanged before it returns; without the flag OnChange would run twice for
  // one change.
  silent_ = true;
  setValue(v);
  silent_ = false;
  Fire(OnChange, this);
}

void TSpinBox::wheelEvent(QWheelEvent* event) {
  if (!AcceptsWheel) {
    event->ignore();
    return;
  }
  QDoubleSpinBox::wheelEvent(event);
}

}  // namespace ui

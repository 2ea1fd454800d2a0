#pragma once
// A spin box with a floating value, clamped to its range, read rounded; OnChange only on change.
#include <QDoubleSpinBox>

#include "ui/Events.h"

namespace ui {

class TSpinBox : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit TSpinBox(QWidget* parent = nullptr, const QString& name = {});

  double Value() const { return value(); }
  int RoundedValue() const;
  void SetValue(double v);

  bool AcceptsWheel = true;
  int Tag = 0;
  Handler OnChange;

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool silent_ = false;
};

}  // namespace ui

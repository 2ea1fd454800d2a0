#pragma once
// A track bar with a floating value, clamped to its range and read rounded.
// SetValue runs OnChange when, and only when, the value differs; the user's moves run it too.
#include <QSlider>

#include "ui/Events.h"

namespace ui {

class TTrackBar : public QSlider {
  Q_OBJECT
 public:
  explicit TTrackBar(QWidget* parent = nullptr, const QString& name = {},
                     Qt::Orientation orientation = Qt::Horizontal);

  double Value() const { return value_; }
  int RoundedValue() const;
  void SetValue(double v);
  double Min() const { return min_; }
  double Max() const { return max_; }
  void SetRange(double min, double max);

  bool AcceptsWheel = true;
  int Tag = 0;
  Handler OnChange;
  // A key pressed over the bar, before the bar's own key handling.
  std::function<void(QObject* sender, int key)> OnKeyDown;
  // A click on the bar (after the bar has taken the position the click gave it).
  Handler OnClick;

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  double value_ = 0;
  double min_ = 0;
  double max_ = 10;
  bool syncing_ = false;
  void SyncSlider();
};

}  // namespace ui

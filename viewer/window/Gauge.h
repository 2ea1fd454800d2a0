#pragma once
// A small pie gauge: a silver disc whose filled sector grows clockwise from the top with the
// progress, drawn green with an aqua rim. Progress 0 to 100. GUI thread only.
#include <QWidget>

namespace clefwarden {

class TGauge : public QWidget {
  Q_OBJECT
 public:
  explicit TGauge(QWidget* parent = nullptr, const QString& name = {});
  int Progress() const { return progress_; }
  // Clamped to 0 .. 100.
  void SetProgress(int value);
  void AddProgress(int amount) { SetProgress(progress_ + amount); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int progress_ = 0;
};

}  // namespace clefwarden

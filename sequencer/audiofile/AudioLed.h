#pragma once
// The small lamp beside the audio file's name: lit while a file is loaded.
#include <QWidget>

class TAudioLed : public QWidget {
  Q_OBJECT
 public:
  explicit TAudioLed(QWidget* parent, const QString& name);
  bool Active() const { return active_; }
  void SetActive(bool active);
  QSize sizeHint() const override { return {14, 14}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool active_ = false;
};

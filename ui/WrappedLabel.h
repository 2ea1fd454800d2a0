#pragma once
// A label whose plain text wraps to as many lines as it needs at its width: at word boundaries
// where it can, inside a word (a long file name) where a word alone is wider than the label.
// QLabel's own word wrap leaves such a word running past its edge, cut off.
#include <QLabel>
#include <QTextLayout>

namespace ui {

class TWrappedLabel : public QLabel {
 public:
  explicit TWrappedLabel(QWidget* parent = nullptr);

  // The height the text takes at `width` pixels, at least one line.
  int heightForWidth(int width) const override;
  bool hasHeightForWidth() const override { return true; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Lays the text out at `width` into `layout`; returns the height of its lines.
  qreal Layout(QTextLayout& layout, int width) const;
};

}  // namespace ui

#pragma once
// A layout that lines its widgets up left to right and starts a new row where the next one no
// longer fits, so that a row of buttons wraps on a narrow window instead of widening it. Its
// height follows its width; it is never lower than `minimumHeight`, and rows that leave room
// stand centred in that height. GUI thread only.
#include <QLayout>
#include <QList>

namespace clefwarden {

class TFlowLayout : public QLayout {
 public:
  TFlowLayout(int horizontalSpacing, int verticalSpacing, int minimumHeight);
  ~TFlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in `rect` (only measuring when `place` is false) and returns the height
  // the rows take.
  int Arrange(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
  int horizontalSpacing_;
  int verticalSpacing_;
  int minimumHeight_;
};

}  // namespace clefwarden

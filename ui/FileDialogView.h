#pragma once
// How the file dialogs show a folder: names in number order (2 before 10), folders first, and
// every column wide enough for what it holds.
#include <QSortFilterProxyModel>
#include <QString>

class QFileDialog;

namespace ui {

// Orders names as a person reads them: runs of digits by their value ("Beat 2" before
// "Beat 10"), letters without regard to case; names otherwise the same by a plain comparison.
// Negative, zero or positive as `a` comes before, with or after `b`.
int NaturalCompare(const QString& a, const QString& b);

// The sort of a file dialog's views over its file system model: names naturally, folders
// before files, sizes and dates by their values.
class FileOrder final : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// Gives Qt's own dialog `dlg` (before it is shown) the natural order and a size that shows
// its columns whole, and widens the columns to their contents whenever a folder is loaded.
void ShowFoldersWhole(QFileDialog& dlg);

}  // namespace ui

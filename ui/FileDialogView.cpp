#include "ui/FileDialogView.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace ui {

namespace {

// The value of the run of digits from `at` in `s` (no leading zeros), and where it ends.
QStringView DigitRun(const QString& s, qsizetype& at) {
  const qsizetype start = at;
  while (at < s.size() && s[at].isDigit()) ++at;
  QStringView run = QStringView(s).mid(start, at - start);
  while (run.size() > 1 && run.front() == u'0') run = run.mid(1);
  return run;
}

}  // namespace

int NaturalCompare(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      const QStringView x = DigitRun(a, i), y = DigitRun(b, j);
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (const int c = x.compare(y); c != 0) return c;
      continue;
    }
    const QChar x = a[i].toCaseFolded(), y = b[j].toCaseFolded();
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  return a.compare(b);
}

bool FileOrder::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files) return QSortFilterProxyModel::lessThan(left, right);
  const QFileInfo l = files->fileInfo(left), r = files->fileInfo(right);
  // Folders stay before files whichever way a column is sorted.
  if (l.isDir() != r.isDir()) return (sortOrder() == Qt::AscendingOrder) == l.isDir();
  switch (left.column()) {
    case 1:
      if (l.size() != r.size()) return l.size() < r.size();
      break;
    case 2:
      if (const int c = NaturalCompare(files->type(left), files->type(right)); c != 0) return c < 0;
      break;
    case 3:
      if (l.lastModified() != r.lastModified()) return l.lastModified() < r.lastModified();
      break;
    default:
      break;
  }
  return NaturalCompare(l.fileName(), r.fileName()) < 0;
}

void ShowFoldersWhole(QFileDialog& dlg) {
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setProxyModel(new FileOrder(&dlg));
  if (QAbstractItemModel* order = dlg.proxyModel()) order->sort(0, Qt::AscendingOrder);
  // Room for a long name, its size, type and date beside the places, as far as the screen has it.
  const QSize wanted(900, 540);
  const QScreen* screen = QGuiApplication::primaryScreen();
  dlg.resize(screen ? wanted.boundedTo(screen->availableGeometry().size()) : wanted);
  auto* files = dlg.findChild<QFileSystemModel*>();
  auto* details = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!files || !details) return;
  QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
    for (int c = 0; c < details->header()->count(); ++c) details->resizeColumnToContents(c);
  });
}

}  // namespace ui

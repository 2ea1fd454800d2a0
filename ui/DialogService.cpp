#include "ui/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "ui/FileDialogView.h"
#include "ui/WindowPlacement.h"

namespace ui {

namespace {
DialogService* g_service = nullptr;
}

DialogService& Dialogs() {
  static QtDialogService real;
  return g_service ? *g_service : real;
}

void SetDialogService(DialogService* service) {
  g_service = service;
}

void QtDialogService::ShowMessage(const QString& text) {
  if (qEnvironmentVariableIsSet("ZT_TRACE_WINDOWS")) qInfo("message: %s", qPrintable(text));
  QWidget* owner = DialogOwner();
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                  owner);
  CentreWhenShown(box, owner);
  box.exec();
}

int QtDialogService::ExecModal(QDialog& dialog, const QString&) {
  CentreWhenShown(dialog);
  return dialog.exec();
}

namespace {

bool IsBundle(const QString& path, const QStringList& suffixes) {
  if (!QFileInfo(path).isDir()) return false;
  for (const QString& suffix : suffixes)
    if (path.endsWith(suffix, Qt::CaseInsensitive)) return true;
  return false;
}

// An open dialog that takes a bundle folder as the chosen file: Open on a selected bundle, or
// entering one by a double click, chooses it.
class BundleFileDialog final : public QFileDialog {
 public:
  BundleFileDialog(QWidget* parent, const FileDialogSpec& spec)
      : QFileDialog(parent, spec.title, spec.folder, spec.filter), suffixes_(spec.bundleSuffixes) {
    // Only Qt's own dialog lets us see the choice before it enters a folder.
    ShowFoldersWhole(*this);
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& dir) {
      if (!IsBundle(dir, suffixes_)) return;
      chosen_ = QDir::cleanPath(dir);
      setDirectory(QFileInfo(chosen_).absolutePath());
      done(QDialog::Accepted);
    });
  }
  QString Chosen() const { return chosen_; }

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && IsBundle(files.constFirst(), suffixes_)) {
      chosen_ = QDir::cleanPath(files.constFirst());
      done(QDialog::Accepted);
      return;
    }
    QFileDialog::accept();
  }

 private:
  QStringList suffixes_;
  QString chosen_;
};

QString RunBundleDialog(const FileDialogSpec& spec) {
  QWidget* owner = DialogOwner();
  BundleFileDialog dlg(owner, spec);
  CentreWhenShown(dlg, owner);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  if (!spec.fileName.isEmpty()) dlg.selectFile(spec.fileName);
  if (dlg.exec() != QDialog::Accepted) return {};
  if (!dlg.Chosen().isEmpty()) return dlg.Chosen();
  return dlg.selectedFiles().isEmpty() ? QString() : dlg.selectedFiles().constFirst();
}

QString RunFileDialog(const FileDialogSpec& spec, QFileDialog::AcceptMode mode) {
  if (mode == QFileDialog::AcceptOpen && !spec.bundleSuffixes.isEmpty())
    return RunBundleDialog(spec);
  QWidget* owner = DialogOwner();
  QFileDialog dlg(owner, spec.title, spec.folder, spec.filter);
  ShowFoldersWhole(dlg);
  CentreWhenShown(dlg, owner);
  dlg.setAcceptMode(mode);
  dlg.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !spec.confirmReplace);
  if (!spec.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(spec.defaultSuffix);
  if (!spec.fileName.isEmpty()) dlg.selectFile(spec.fileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().constFirst();
}
}  // namespace

QString QtDialogService::OpenFile(const FileDialogSpec& spec) {
  return RunFileDialog(spec, QFileDialog::AcceptOpen);
}

QString QtDialogService::SaveFile(const FileDialogSpec& spec) {
  return RunFileDialog(spec, QFileDialog::AcceptSave);
}

}  // namespace ui

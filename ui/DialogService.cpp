#include "ui/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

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
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

int QtDialogService::ExecModal(QDialog& dialog, const QString&) {
  return dialog.exec();
}

namespace {
QString RunFileDialog(const FileDialogSpec& spec, QFileDialog::AcceptMode mode) {
  QFileDialog dlg(QApplication::activeWindow(), spec.title, spec.folder, spec.filter);
  dlg.setAcceptMode(mode);
  dlg.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
  // Our own questions ask about replacing files.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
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

#include "ui/ScriptedDialogService.h"

#include <QAbstractButton>

namespace ui {

ScriptedDialogService::ScriptedDialogService() {
  previous_ = &Dialogs();
  SetDialogService(this);
}

ScriptedDialogService::~ScriptedDialogService() {
  // The real service is never stored, so restoring "none" brings it back.
  SetDialogService(nullptr);
}

void ScriptedDialogService::ShowMessage(const QString& text) {
  messages.append(text);
  if (whileShown) whileShown();
}

int ScriptedDialogService::ExecModal(QDialog& dialog, const QString& text) {
  modalTexts.append(text);
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  if (whileShown) whileShown();
  if (modal_.empty()) {
    ++unscripted;
    dialog.reject();
  } else {
    ModalAction action = std::move(modal_.front());
    modal_.pop_front();
    action(dialog);
  }
  if (dialog.isVisible()) dialog.reject();
  return dialog.result();
}

void ScriptedDialogService::QueueClick(const QString& buttonName) {
  QueueModal([buttonName](QDialog& dlg) {
    if (auto* b = dlg.findChild<QAbstractButton*>(buttonName)) b->click();
  });
}

void ScriptedDialogService::QueueClose() {
  QueueModal([](QDialog& dlg) { dlg.close(); });
}

QString ScriptedDialogService::NextFile(const FileDialogSpec& spec) {
  fileDialogs.append(spec);
  if (whileShown) whileShown();
  if (files_.empty()) {
    ++unscripted;
    return {};
  }
  QString path = files_.front();
  files_.pop_front();
  return path;
}

QString ScriptedDialogService::OpenFile(const FileDialogSpec& spec) {
  return NextFile(spec);
}
QString ScriptedDialogService::SaveFile(const FileDialogSpec& spec) {
  return NextFile(spec);
}

}  // namespace ui

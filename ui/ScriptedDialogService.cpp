#include "ui/ScriptedDialogService.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMessageBox>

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

namespace {

// A chosen name as a save dialog completes it: a name without a suffix takes the default one.
QString WithDefaultSuffix(const QString& path, const QString& suffix) {
  if (path.isEmpty() || suffix.isEmpty() || QFileInfo(path).isDir()) return path;
  if (path.mid(path.lastIndexOf(u'/') + 1).contains(u'.')) return path;
  return path + u'.' + suffix;
}

}  // namespace

QString ScriptedDialogService::NextChoice() {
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
  fileDialogs.append(spec);
  return NextChoice();
}

QString ScriptedDialogService::SaveFile(const FileDialogSpec& spec) {
  fileDialogs.append(spec);
  for (;;) {
    const QString path = WithDefaultSuffix(NextChoice(), spec.defaultSuffix);
    if (!spec.confirmReplace || path.isEmpty() || !QFileInfo::exists(path)) return path;
    const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName());
    QMessageBox box(QMessageBox::Warning, spec.title, question, QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setObjectName(QStringLiteral("Yes"));
    box.button(QMessageBox::No)->setObjectName(QStringLiteral("No"));
    if (ExecModal(box, question) == QMessageBox::Yes) return path;
  }
}

}  // namespace ui

#pragma once
// A dialog service for tests: messages are recorded, modal dialogs run a scripted action,
// file dialogs return scripted answers. Nothing waits for a person.
//
// A save dialog behaves as the real one does: a name without a suffix takes the spec's default
// suffix, and a dialog that confirms replacing (FileDialogSpec::confirmReplace) asks about a
// file that exists as a modal question of its own, "<name> already exists.\nDo you want to
// replace it?" with the buttons "Yes" and "No", answered from the modal script. After a No the
// dialog is still open: its next scripted file is the user's next choice.
#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

#include "ui/DialogService.h"

namespace ui {

class ScriptedDialogService : public DialogService {
 public:
  using ModalAction = std::function<void(QDialog&)>;

  // Installs itself for its lifetime.
  ScriptedDialogService();
  ~ScriptedDialogService() override;

  void ShowMessage(const QString& text) override;
  int ExecModal(QDialog& dialog, const QString& text) override;
  QString OpenFile(const FileDialogSpec& spec) override;
  QString SaveFile(const FileDialogSpec& spec) override;

  // What the next modal dialog does while it is shown: click a button, close it, ...
  void QueueModal(ModalAction action) { modal_.push_back(std::move(action)); }
  // Clicks the child button of that object name.
  void QueueClick(const QString& buttonName);
  // Closes the dialog without any button.
  void QueueClose();
  // The next choice in a file dialog is `path` (empty: cancelled).
  void QueueFile(const QString& path) { files_.push_back(path); }

  // Runs while each dialog is up, before its scripted answer: what the user and the window
  // system do meanwhile (a real dialog runs an event loop of its own, which delivers it).
  std::function<void()> whileShown;

  QStringList messages;    // every message shown
  QStringList modalTexts;  // every modal dialog's text
  QList<FileDialogSpec> fileDialogs;
  int unscripted = 0;  // dialogs that found no scripted answer (answered as cancelled)

 private:
  DialogService* previous_ = nullptr;
  std::deque<ModalAction> modal_;
  std::deque<QString> files_;
  QString NextChoice();
};

}  // namespace ui

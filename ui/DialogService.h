#pragma once
// Every message box, modal dialog and file dialog of the programs goes through one service,
// which tests replace with a scripted one so that nothing ever blocks on a dialog.
#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QWidget;

namespace ui {

struct FileDialogSpec {
  QString title;
  QString folder;    // initial folder
  QString fileName;  // initial file name
  QString filter;    // "Project file (*.ztl *.pmo)"
  QString defaultSuffix;
  // Open dialogs: folders whose names end so (".vst3") are chosen like files, by Open or by a
  // double click, instead of being entered.
  QStringList bundleSuffixes;
  // Save dialogs: the dialog itself asks before it returns a file that exists (the name as it
  // completes it with defaultSuffix), and a No keeps it open for another name. For commands
  // that write the chosen file as it stands; a command that makes a name of its own from the
  // choice asks about that name itself, and leaves this off, so that nothing is asked twice.
  bool confirmReplace = false;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // A message box with an OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // Shows `dialog` modally and returns its result code; `text` names what it asks, for logs.
  virtual int ExecModal(QDialog& dialog, const QString& text) = 0;
  // The chosen file, or empty when the dialog was cancelled.
  virtual QString OpenFile(const FileDialogSpec& spec) = 0;
  virtual QString SaveFile(const FileDialogSpec& spec) = 0;
};

// The service in use; the real Qt one unless a test installed another.
DialogService& Dialogs();
// Installs a service (nullptr restores the Qt one). The caller keeps ownership.
void SetDialogService(DialogService* service);

// The real service over Qt's widgets.
class QtDialogService : public DialogService {
 public:
  void ShowMessage(const QString& text) override;
  int ExecModal(QDialog& dialog, const QString& text) override;
  QString OpenFile(const FileDialogSpec& spec) override;
  QString SaveFile(const FileDialogSpec& spec) override;
};

}  // namespace ui

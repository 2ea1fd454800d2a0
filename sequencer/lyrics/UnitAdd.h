#pragma once
// The lyrics dialog.
#include <QDialog>

class QPlainTextEdit;

class TFormAdd : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAdd(QWidget* parent = nullptr);
  void FormCreate() {}
  // The pieces still to be timed, one per line, and their copy as the run started.
  QPlainTextEdit* MemoWords = nullptr;
  QPlainTextEdit* MemoCopy = nullptr;
};

extern TFormAdd* FormAdd;

#pragma once
// The lyrics dialog.
#include <QDialog>

class TFormAdd : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAdd(QWidget* parent = nullptr);
  void FormCreate() {}
};

extern TFormAdd* FormAdd;

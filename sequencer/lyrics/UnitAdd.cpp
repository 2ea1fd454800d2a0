#include "sequencer/lyrics/UnitAdd.h"

#include <QPlainTextEdit>

TFormAdd* FormAdd = nullptr;

TFormAdd::TFormAdd(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAdd"));
  setWindowTitle(QStringLiteral("Add lyrics"));
  setFixedSize(480, 540);
  MemoWords = new QPlainTextEdit(this);
  MemoWords->setObjectName(QStringLiteral("MemoWords"));
  MemoCopy = new QPlainTextEdit(this);
  MemoCopy->setObjectName(QStringLiteral("MemoCopy"));
  MemoCopy->hide();
}

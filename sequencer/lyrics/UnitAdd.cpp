#include "sequencer/lyrics/UnitAdd.h"

TFormAdd* FormAdd = nullptr;

TFormAdd::TFormAdd(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAdd"));
  setWindowTitle(QStringLiteral("Add lyrics"));
  setFixedSize(480, 540);
}

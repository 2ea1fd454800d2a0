#include "shell/UnitProp.h"

#include "shell/UnitMain.h"

TFormProp* FormProp = nullptr;

TFormProp::TFormProp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormProp"));
  setWindowTitle(QStringLiteral("AudioProperties"));
  setFixedSize(720, 420);
}

void TFormProp::FormCreate() {
  FormMain->FrmPropReady = true;
}

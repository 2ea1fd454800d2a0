// Project commands still to come.
#include "shell/UnitMain.h"

void TFormMain::SpBtnResetClick(QObject*) {}
void TFormMain::SpBtnUndoClick(QObject*) {}
void TFormMain::SpBtnRedoClick(QObject*) {}

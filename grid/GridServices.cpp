// Grid routines of the main window.
#include "shell/UnitMain.h"

void TFormMain::CheckCellsUsed() { CellUsed = false; }
void TFormMain::ClearAllCells() {}
void TFormMain::CreateGridControls(QWidget*) {}

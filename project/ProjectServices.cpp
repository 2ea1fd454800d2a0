// Project commands and the loader.
#include "shell/UnitMain.h"

void TFormMain::CloseProj() {}
void TFormMain::SpBtnResetClick(QObject*) {}
void TFormMain::SpBtnUndoClick(QObject*) {}
void TFormMain::SpBtnRedoClick(QObject*) {}
void TFormMain::LoadProjFile() {}
void TFormMain::AskSaveProject() {}
void TFormMain::ImportTrackFromProject() {}

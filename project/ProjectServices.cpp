// Project commands, undo snapshots and the loader.
#include "shell/UnitMain.h"
#include "ui/Timer.h"

void TFormMain::WriteUndoFile() {}
void TFormMain::CloseProj() {}
void TFormMain::SpBtnResetClick(QObject*) {}
void TFormMain::SpBtnSaveProjClick(QObject*) {}
void TFormMain::SpBtnUndoClick(QObject*) {}
void TFormMain::SpBtnRedoClick(QObject*) {}
void TFormMain::LoadProjFile() {}
void TFormMain::AskSaveProject() {}
void TFormMain::ImportTrackFromProject() {}

void TFormMain::TimerChangingTimer(QObject*) {
  BlockUndo = false;
  TimerChanging->SetEnabled(false);
}

// Transport commands of the main window.
#include <QFileInfo>

#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"

void TFormMain::SpBtnStopClick(QObject*) {
  SpBtnStop->SetIsPressed(true);
  if (!WillCloseApp || ClosingRec) return;
  if (ProjChange) {
    AskQuestion(sProjName.isEmpty()
                    ? QStringLiteral("Do you want to save changes to project untitled?")
                    : QStringLiteral("Do you want to save changes to project %1?")
                          .arg(QFileInfo(sProjName).fileName()));
    if (DlgYes) {
      DlgYes = false;
      SpBtnSaveProjClick(SpBtnSaveProj);
      return;
    }
    if (!DlgNo) {
      DlgCancel = false;
      WillCloseApp = false;
      return;
    }
    DlgNo = false;
    ProjChange = false;
  }
  ReadyClose = true;
  platform::WaitMoreThan(20);
  ShutDownApp();
}

void TFormMain::SpBtnPlayClick(QObject*) {}
void TFormMain::StopReset() {}

// Closing the program: two passes with the Stop command between them.
#include <QDir>

#include "common/SystemRoutines.h"
#include "platform/core/Folders.h"
#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"

void TFormMain::FormClose(bool& allowClose) {
  allowClose = false;
  if (!ReadyClose) {
    ShutDownApp();
    return;
  }
  KillProcessByExeName(sAppName);
}

void TFormMain::SpBtnCloseClick(QObject*) {
  ShutDownApp();
}

void TFormMain::ShutDownApp() {
  if (!ReadyClose) {
    CheckCellsUsed();
    if (!CellUsed && sOrigFile.isEmpty() && sTxtFileName.isEmpty()) ProjChange = false;
    WillCloseApp = true;
    WritePropFile();
    SpBtnStopClick(SpBtnStop);
    return;
  }

  ClearVstHostRefs();
  StopAudioChain();
  StopPlayTimers();
  platform::DeleteFilesIn(sTempDir);
  sCloseApp = kScoreProgramName;
  KillProcessByExeName(sCloseApp);
  tempLock_.Release();
  KillProcessByExeName(sAppName);
}

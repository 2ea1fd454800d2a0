// Closing the program: two passes with the Stop command between them.
#include <QDir>

#include "common/SystemRoutines.h"
#include "platform/core/Folders.h"
#include "platform/core/Numbers.h"
#include "platform/core/Processes.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"

void TFormMain::FormClose(bool& allowClose) {
  allowClose = false;
  if (!ReadyClose) {
    ShutDownApp();
    return;
  }
  EndThisProgram(this);
}

void TFormMain::SpBtnCloseClick(QObject*) {
  ShutDownApp();
}

void TFormMain::SettleProjChangeForClose() {
  CountSettlingEdit();
  if (!SongHoldsWork()) ProjChange = false;
}

void TFormMain::ShutDownApp() {
  if (!ReadyClose) {
    SettleProjChangeForClose();
    WillCloseApp = true;
    WritePropFile();
    SpBtnStopClick(SpBtnStop);
    return;
  }

  StopExport();
  ClearVstHostRefs();
  StopAudioChain();
  StopPlayTimers();
  WaitForProjectWrites();  // no snapshot may land in the folder after it is emptied
  platform::DeleteFilesIn(sTempDir);
  sCloseApp = kScoreProgramName;
  KillProcessByExeName(sCloseApp);
  tempLock_.Release();
  // The score program may take a moment to go: the window goes at once, the process after it.
  if (platform::PendingTerminations() > 0) hide();
  EndThisProgram(this);
}

// The older project format (".pmo"): its reader and writer are not built yet. Such a file is
// refused before the song is closed for it, and a song named so is not saved over it.
#include "project/ProjectLoad.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"

bool project::CheckOldProjectToOpen(TFormMain& f) {
  f.LoadOldProjFile();
  return false;
}

void TFormMain::LoadOldProjFile() {
  OpenProjDlgFileName.clear();
  sNewProjName.clear();
  WillOpenProj = false;
  LoadBeat = false;
  LoadUndoProj = false;
  SeqStop = false;
  ui::Dialogs().ShowMessage(QStringLiteral("Invalid project file!"));
}

void TFormMain::WriteOldProjFile() {
  ui::Dialogs().ShowMessage(QStringLiteral("Projects of the older format cannot be saved."));
  DropProjectRequests();
}

// The Open command and the save question that the open and close chains ask.
#include <QDir>
#include <QFileInfo>

#include "project/ProjectLoad.h"
#include "project/ProjectShared.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"

void TFormMain::SpBtnOpenProjClick(QObject*) {
  if (AddProgress || WillOpenProj) {
    ui::Dialogs().ShowMessage(project::BusyText());
    return;
  }
  if (!SongHoldsWork()) ProjChange = false;

  OpenProjDlgFileName.clear();
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Open project");
  spec.folder = ProjectDialogFolder();
  spec.filter = QStringLiteral("Project file (*.ztl *.pmo)");
  QString chosen = ui::Dialogs().OpenFile(spec);
  if (chosen.isEmpty()) return;
  const QFileInfo info(chosen);
  const QString ext = info.suffix().toLower();
  // "Song.ZTL" is opened as "Song.ztl" where that file exists; names are case-sensitive here.
  if (ext == QStringLiteral("ztl") || ext == QStringLiteral("pmo")) {
    const QString lower = info.dir().filePath(info.completeBaseName() + QStringLiteral(".") + ext);
    if (QFileInfo(lower).isFile()) chosen = lower;
  }
  if (!QFileInfo(chosen).isFile()) {
    ui::Dialogs().ShowMessage(QStringLiteral("Project file not exists!"));
    return;
  }
  OpenProjDlgFileName = chosen;
  WillOpenProj = true;
  sNewProjName = chosen;
  // A file that will not load is refused before playing stops or anything is asked. The read
  // is this open's own: an earlier one of the same file may be older than the file.
  project::DropCheckedReads(*this);
  if (!project::CheckProjectToOpen(*this)) return;

  if (RecordingSetUp() || project::Playing(*this))
    SpBtnStopClick(SpBtnStop);
  else if (ProjChange)
    AskSaveProject();
  else
    CloseProj();
}

void TFormMain::AskSaveProject() {
  const QString name =
      sProjName.isEmpty() ? QStringLiteral("untitled") : QFileInfo(sProjName).fileName();
  AskQuestion(QStringLiteral("Do you want to save changes to project %1?").arg(name));
  if (DlgYes) {
    DlgYes = false;
    SpBtnSaveProjClick(SpBtnSaveProj);
  } else if (DlgNo) {
    DlgNo = false;
    ProjChange = false;
    CloseProj();
  } else if (DlgCancel) {
    DlgCancel = false;
    project::DropCheckedReads(*this);
    OpenProjDlgFileName.clear();
    sNewProjName.clear();
    WillOpenProj = false;
    WillCloseProj = false;
  }
}

// Undo and Redo: the snapshot below or above the current one, loaded through the close and
// the loader in undo mode, which keep the history, the counters and the project's name.
#include <QFileInfo>
#include <QPlainTextEdit>

#include "project/ProjectLoad.h"
#include "project/ProjectShared.h"
#include "sequencer/lyrics/LyricsText.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"

void TFormMain::SpBtnUndoClick(QObject*) {
  StepUndo(-1);
}

void TFormMain::SpBtnRedoClick(QObject*) {
  StepUndo(+1);
}

void TFormMain::StepUndo(int direction) {
  if (AddProgress) {
    ui::Dialogs().ShowMessage(project::BusyText());
    return;
  }
  const QStringList rows = MemoATxt ? lyrics::MemoRows(*MemoATxt) : QStringList();
  if (rows.size() == 1 && rows.first().isEmpty()) TextModified = false;
  if (!rows.isEmpty() && !PlayAKar && TextModified) {
    // The changed lyrics are kept one step above the highest snapshot.
    TextModified = false;
    WriteUndoProj = true;
    ++iUndoNrMax;
    sUndoProjName = UndoSnapshotPath(iUndoNrMax);
    WriteUndoFile();
  }

  const int target = iUndoNr + direction;
  WaitForProjectWrites();
  if (sTempDir.isEmpty() || target < 1 || !QFileInfo(UndoSnapshotPath(target)).isFile()) {
    ui::Dialogs().ShowMessage(direction < 0 ? QStringLiteral("Unable to undo.")
                                            : QStringLiteral("Unable to redo."));
    return;
  }

  LoadUndoProj = true;
  sOpenedProj = sProjName;
  WillOpenProj = true;
  sNewProjName = UndoSnapshotPath(target);
  // A damaged snapshot is reported before the song is emptied for it.
  if (!project::CheckProjectToOpen(*this)) {
    sOpenedProj.clear();
    return;
  }
  ResetDrumBeats();
  iUndoNr = target;
  ProjChange = false;
  if (IsPlaying() || Paused) {
    SpBtnStopClick(SpBtnStop);
    // Stop may have taken a snapshot of notes entered while playing, which made itself current.
    if (!WillOpenProj) iUndoNr = target;
  } else {
    CloseProj();
  }
}

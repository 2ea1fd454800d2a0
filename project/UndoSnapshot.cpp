// Undo snapshots: the song after every settled edit, as a numbered project file in the
// temporary folder, with a copy of the lyrics beside it.
//
// The song is taken on the GUI thread and written on the file thread; the flags and the
// project-changed state are settled at once, so callers see them right after the call.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QThread>

#include "project/ProjectGather.h"
#include "project/ProjectWrites.h"
#include "project/format/ProjectFiles.h"
#include "project/format/ProjectWriter.h"
#include "sequencer/lyrics/LyricsText.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/Timer.h"

namespace {

// The editor's rows as a snapshot keeps them: none while timed lyrics are shown.
QStringList SnapshotLyricRows(const TFormMain& f) {
  return f.MemoATxt && !f.PlayAKar ? lyrics::MemoRows(*f.MemoATxt) : QStringList();
}

bool SongAsShownSnapshot(TFormMain& f) {
  const TProjectWrites& writes = ProjectWritesOf(f);
  if (!writes.shownSnapshot || f.WillCloseApp || f.WillOpenProj || f.WillCloseProj ||
      f.ClosingProj || f.LoadUndoProj)
    return false;
  return SnapshotLyricRows(f) == writes.shownSnapshotLyrics &&
         project::GatherProject(f) == *writes.shownSnapshot;
}

}  // namespace

void project::RememberShownSnapshot(TFormMain& f) {
  TProjectWrites& writes = ProjectWritesOf(f);
  writes.shownSnapshot = GatherProject(f);
  writes.shownSnapshotLyrics = SnapshotLyricRows(f);
}

void TFormMain::WriteUndoFile() {
  Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
  NotWriteUndo = true;
  WriteUndoProj = true;

  // A window without a temporary folder (one built without the start-up) keeps no history:
  // a snapshot never lands in the working folder.
  if (!sTempDir.isEmpty() && !QFileInfo(sUndoProjName).isRelative()) PostSnapshot();
  NotWriteUndo = false;
  if (NewProjOpened) {
    NewProjOpened = false;
    ProjChange = false;
  } else {
    ApplyChangedRule();
  }
}

void TFormMain::PostSnapshot() {
  // Made in place and shared with the job: the song is taken once and not copied on its way.
  const auto save = std::shared_ptr<project::SnapshotSave>(
      new project::SnapshotSave{sUndoProjName, project::GatherProject(*this)});
  save->lyricsPath =
      QDir(sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.txt").arg(iUndoNrMax));
  const QStringList rows = MemoATxt ? lyrics::MemoRows(*MemoATxt) : QStringList();
  save->withLyrics = !PlayAKar && !rows.isEmpty();
  if (save->withLyrics)
    save->lyricsBytes = lyrics::EncodeRows(rows, static_cast<lyrics::TextEncoding>(LyricsEncoding));

  TProjectWrites& writes = ProjectWritesOf(*this);
  writes.shownSnapshot = save->value;
  writes.shownSnapshotLyrics = save->withLyrics ? rows : QStringList();
  writes.jobs.Post([this, save] {
    const project::SaveOutcome outcome = project::SaveSnapshot(std::move(*save));
    QMetaObject::invokeMethod(
        this,
        [=, this] {
          TProjectWrites& w = ProjectWritesOf(*this);
          if (outcome.ok) {
            w.undoFailureShown = false;
            return;
          }
          // One report for a run of failures, not one for every edit.
          if (w.undoFailureShown) return;
          w.undoFailureShown = true;
          ui::Dialogs().ShowMessage(
              QStringLiteral("Undo file \"%1\" could not be saved. %2")
                  .arg(QFileInfo(outcome.failedPath).fileName(), outcome.error));
        },
        Qt::QueuedConnection);
  });
}

void TFormMain::SaveUndoProj() {
  if (!WriteUndoProj || WillCloseApp || WillOpenProj || WillCloseProj || ClosingProj ||
      NotWriteUndo || LoadUndoProj)
    return;
  WriteUndoProj = false;
  ++iUndoNrMax;
  iUndoNr = iUndoNrMax;
  sUndoProjName = QDir(sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(iUndoNrMax));
  WriteUndoFile();
}

void TFormMain::TimerChangingTimer(QObject*) {
  if (NotWriteUndo || BlockUndo) {
    BlockUndo = false;
    TimerChanging->Tag = 0;
    TimerChanging->SetEnabled(false);
    return;
  }
  if (WriteUndoProj) {
    ++TimerChanging->Tag;
    if (TimerChanging->Tag < 3) return;
    if (SongAsShownSnapshot(*this)) {
      // Handlers ran again without changing anything (Stop restores the volumes): no new
      // undo step, and the song is no more changed than it was.
      WriteUndoProj = false;
    } else {
      SaveUndoProj();
      ApplyChangedRule();
    }
  }
  TimerChanging->Tag = 0;
  TimerChanging->SetEnabled(false);
}

void TFormMain::CountSettlingEdit() {
  // The tick still writes the snapshot later, should the program go on.
  if (!TimerChanging->Enabled() || !WriteUndoProj || NotWriteUndo || BlockUndo) return;
  if (!SongAsShownSnapshot(*this)) ApplyChangedRule();
}

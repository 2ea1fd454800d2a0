// Undo and Redo: the snapshot below or above the current one, loaded through the close and
// the loader in undo mode, which keep the history, the counters and the project's name.
//
// Each press changes what the user sees: an edit still in its debounce first takes its own
// snapshot (else the press would skip it and lose it), and snapshots that hold the song exactly
// as shown (an edit made again by hand after an undo) are passed over.
#include <algorithm>

#include <QFileInfo>
#include <QPlainTextEdit>

#include "platform/core/TextFile.h"
#include "project/ProjectGather.h"
#include "project/ProjectLoad.h"
#include "project/ProjectShared.h"
#include "project/format/ProjectFiles.h"
#include "project/format/ProjectValue.h"
#include "project/format/ProjectWriter.h"
#include "sequencer/lyrics/LyricsText.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

// The song shown as a snapshot of it would hold it: its lines (the lyrics line left empty) and
// the lyrics rows beside it (none while timed lyrics are shown).
struct ShownSong {
  QStringList lines;
  QStringList lyrics;
};

ShownSong SongShown(const TFormMain& f) {
  ShownSong s;
  s.lines = platform::SplitLines(
      platform::DecodeText(project::WriteProjectBytes(project::GatherProject(f))));
  if (f.MemoATxt && !f.PlayAKar) s.lyrics = lyrics::MemoRows(*f.MemoATxt);
  return s;
}

bool SnapshotHolds(const QString& path, const ShownSong& shown) {
  QByteArray bytes;
  if (project::ReadProjectFile(path, bytes, nullptr) != project::FileRead::Ok) return false;
  QStringList lines = platform::SplitLines(platform::DecodeText(bytes));
  constexpr int kLyrics = project::line::kLyricsFile;
  if (lines.size() != shown.lines.size() || lines.size() <= kLyrics) return false;
  // Each snapshot names its own copy of the lyrics: the copy's text is compared instead.
  const QString lyricsCopy = lines[kLyrics];
  lines[kLyrics] = shown.lines[kLyrics];
  if (lines != shown.lines) return false;
  if (lyricsCopy.isEmpty()) return shown.lyrics.isEmpty();
  QStringList rows;
  lyrics::TextEncoding encoding;
  return lyrics::LoadRows(lyricsCopy, rows, encoding) && rows == shown.lyrics;
}

}  // namespace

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
  // An edit still in its debounce is a step of its own: its snapshot is taken now, as its
  // third tick would take it, and becomes the current one.
  if (TimerChanging->Enabled()) {
    TimerChanging->Tag = 2;
    TimerChangingTimer(TimerChanging);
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

  WaitForProjectWrites();
  const int first = std::max(iUndoNrFirst, 1);
  auto inHistory = [&](int n) {
    return !sTempDir.isEmpty() && n >= first && QFileInfo(UndoSnapshotPath(n)).isFile();
  };
  int target = iUndoNr + direction;
  if (inHistory(target)) {
    const ShownSong shown = SongShown(*this);
    while (inHistory(target) && SnapshotHolds(UndoSnapshotPath(target), shown)) target += direction;
  }
  if (!inHistory(target)) {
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

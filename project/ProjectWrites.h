#pragma once
// The main window's file thread for project files and undo snapshots, and what the GUI thread
// keeps about the writes under way.
#include <QStringList>
#include <memory>
#include <optional>

#include "project/format/FileJobs.h"
#include "project/format/ProjectValue.h"

class TFormMain;

struct TProjectWrites {
  project::FileJobs jobs;
  // GUI thread only.
  int savesRunning = 0;           // project saves whose result has not come back
  bool undoFailureShown = false;  // a failed snapshot was reported; reset by the next success
  // The song and lyrics of the snapshot the song shown stands at: the last one asked for, or
  // the one an Undo or Redo loaded. A settled edit that leaves the song as that snapshot has it
  // (a volume handler run again by Stop) is no change.
  std::optional<project::ProjectValue> shownSnapshot;
  QStringList shownSnapshotLyrics;
};

// The window's writes, created with the first one.
TProjectWrites& ProjectWritesOf(TFormMain& f);

namespace project {
// After an Undo or Redo has loaded a snapshot: the song shown now is where the next settled
// edit is measured from.
void RememberShownSnapshot(TFormMain& f);
}  // namespace project

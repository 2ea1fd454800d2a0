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
  // The song and lyrics of the last snapshot asked for: a settled edit that leaves the song as
  // that snapshot has it (a volume handler run again by Stop) is no change.
  std::optional<project::ProjectValue> lastSnapshot;
  QStringList lastSnapshotLyrics;
};

// The window's writes, created with the first one.
TProjectWrites& ProjectWritesOf(TFormMain& f);

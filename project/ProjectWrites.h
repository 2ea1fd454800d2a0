#pragma once
// The main window's file thread for project files and undo snapshots, and what the GUI thread
// keeps about the writes under way.
#include <memory>

#include "project/format/FileJobs.h"

class TFormMain;

struct TProjectWrites {
  project::FileJobs jobs;
  // GUI thread only.
  int savesRunning = 0;           // project saves whose result has not come back
  bool undoFailureShown = false;  // a failed snapshot was reported; reset by the next success
};

// The window's writes, created with the first one.
TProjectWrites& ProjectWritesOf(TFormMain& f);

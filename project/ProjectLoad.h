#pragma once
// The project file waiting to be loaded, read and checked whole before the song it replaces is
// closed: a file that is no project file, or whose lines do not convert, is reported and the
// song stays as it was.
//
// GUI thread only.
#include <QString>

#include "project/format/ProjectReader.h"

class TFormMain;

struct TProjectLoad {
  QString path;  // the file `result` was read from
  bool readable = false;
  bool tooLarge = false;  // refused unread: far larger than any project file
  QString readError;      // why the file could not be read
  QStringList lines;      // the file's lines, as read
  project::ReadResult result;
};

namespace project {

// With an open waiting (WillOpenProj), reads and checks sNewProjName. False when the file is
// refused: the loader has then reported it and dropped the request. True when nothing waits
// and for a file that will load (a ".pmo" file is checked by the older format's reader).
bool CheckProjectToOpen(TFormMain& f);

// A file read for an open is used only by that open: a new open, a dropped one and a save read
// the file again.
void DropCheckedReads(TFormMain& f);

// Ends a load request and closes the progress box however the load ends; `clearsSeqStop` also
// lets the step clock go again.
class LoadRequestGuard {
 public:
  explicit LoadRequestGuard(TFormMain& f, bool clearsSeqStop = false)
      : f_(f), clearsSeqStop_(clearsSeqStop) {}
  ~LoadRequestGuard();
  LoadRequestGuard(const LoadRequestGuard&) = delete;
  LoadRequestGuard& operator=(const LoadRequestGuard&) = delete;

 private:
  TFormMain& f_;
  bool clearsSeqStop_;
};

}  // namespace project

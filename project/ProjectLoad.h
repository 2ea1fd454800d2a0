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
  QString readError;  // why the file could not be read
  project::ReadResult result;
};

namespace project {

// With an open waiting (WillOpenProj), reads and checks sNewProjName. False when the file is
// refused: the loader has then reported it and dropped the request. True when nothing waits
// and for a file that will load; a file of the older format goes to CheckOldProjectToOpen.
bool CheckProjectToOpen(TFormMain& f);

// The same check for a waiting file of the older format (".pmo"), by that format's reader.
bool CheckOldProjectToOpen(TFormMain& f);

}  // namespace project

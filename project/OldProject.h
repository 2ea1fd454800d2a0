#pragma once
// The older project file on the main window: the waiting file, read and checked whole before
// the song it replaces is closed, and what the writer asks before it drops part of a song.
//
// GUI thread only.
#include <QString>

#include "project/oldformat/OldProjectFile.h"

class TFormMain;

struct TOldProjectLoad {
  QString path;       // the file `result` was read from
  QString readError;  // the system's reason when the file could not be read
  oldformat::OldReadResult result;
};

namespace project {

// With an open of a ".pmo" file waiting, reads and checks sNewProjName. False when the file is
// refused: it has been reported, the request dropped and the current song left as it was.
bool CheckOldProjectToOpen(TFormMain& f);

// The value the older writer takes from the window.
oldformat::OldProjectValue GatherOldProject(const TFormMain& f);

// The song holds what the older format cannot keep: a cell of box g or h, a rest or chord-track
// variant of tracks 1 to 4 (or a silenced hit), an arrangement other than boxes 1 to 6 in slots
// 1 to 6, lyrics or a sample.
bool OldFormatLosesSong(const TFormMain& f);

}  // namespace project

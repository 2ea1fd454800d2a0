#pragma once
// The older project file on the main window: the waiting file, read and checked whole before
// the song it replaces is closed, and what the writer asks before it drops part of a song.
//
// GUI thread only.
#include <QString>
#include <QStringList>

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

// What of the song the older format cannot keep; the question before such a save names all it
// cannot keep, and is asked when this is not empty:
// cells of boxes g and h, rests and chord-track variants, an arrangement other than boxes 1 to
// 6, lyrics, samples, and every setting the format has no line for that is not at the value
// an open of such a file gives. Empty when the format keeps the whole song.
QStringList LostInOldFormat(const TFormMain& f);

}  // namespace project

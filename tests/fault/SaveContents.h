#pragma once
// Two versions of each file that the program replaces atomically, saved and read back through
// the program's own file layer: the properties file, a timing file and a UTF-16 lyrics text.
#include <QString>
#include <QStringList>

namespace fault {

enum class Kind { Properties, Timing, Lyrics };

// "properties", "timing" or "lyrics"; false for another name.
bool KindFromName(const QString& name, Kind& kind);
QString FileName(Kind kind);

// Saves version `which` (0 or 1) to `path` as the program saves that file.
bool Save(Kind kind, const QString& path, int which);
// The version that `path` holds whole, read and checked as the program reads that file; -1 when
// it holds neither (or cannot be read).
int Held(Kind kind, const QString& path);

}  // namespace fault

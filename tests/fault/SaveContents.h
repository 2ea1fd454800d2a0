#pragma once
// Two versions of each file that the program replaces atomically, saved and read back through
// the program's own file layer: the properties file, a timing file, a UTF-16 lyrics text, and a
// project with its lyrics beside it.
#include <QString>
#include <QStringList>

namespace fault {

enum class Kind { Properties, Timing, Lyrics, Project };

// "properties", "timing", "lyrics" or "project"; false for another name.
bool KindFromName(const QString& name, Kind& kind);
QString FileName(Kind kind);

// Saves version `which` (0 or 1) to `path` as the program saves that file.
bool Save(Kind kind, const QString& path, int which);
// The version that `path` holds whole, read and checked as the program reads that file; -1 when
// it holds neither (or cannot be read). A project counts only with the lyrics of its own version
// beside it.
int Held(Kind kind, const QString& path);

}  // namespace fault

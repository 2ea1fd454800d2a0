#pragma once
// `Clefwarden --dump playback FILE [ticks=T,...] [ms=M,...]`: reads FILE into the playback
// model and prints what the player would work with, then the tick and time conversions asked
// for.
#include <QStringList>
#include <QTextStream>

namespace clefwarden::playback {

// args: FILE, then optional "ticks=T,..." and "ms=M,...". Returns 0 when the file was read,
// 1 when reading failed, 2 on a wrong command line.
int DumpPlayback(const QStringList& args, QTextStream& out);

}  // namespace clefwarden::playback

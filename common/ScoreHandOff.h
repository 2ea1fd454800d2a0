#pragma once
// What the two programs leave each other in Zentrillo's temporary folder,
// <system temporary folder>/Zentrillo72, beside the MIDI list file.
//
// Zentrillo asks a running score program to end (SIGTERM) before it writes the song for a new
// one; a score program whose user keeps it open (a Cancel to its questions) says so with the
// kept-open file, and Zentrillo then gives the hand-off up instead of waiting for it.
#include <QString>

namespace score_handoff {

// <system temporary folder>/Zentrillo72
QString HandOffFolder(const QString& systemTemp);

// The kept-open file in `handOffFolder`. Zentrillo removes it before it asks a score program
// to end and looks for it while it waits.
QString KeptOpenFile(const QString& handOffFolder);

// Leaves the kept-open file; only where the folder exists (a score program started without
// Zentrillo makes none). False when it could not be written.
bool LeaveKeptOpenFile(const QString& handOffFolder);

}  // namespace score_handoff

#pragma once
// What the two programs leave each other in Zentrillo's temporary folder,
// <system temporary folder>/Zentrillo72: the MIDI list file and the kept-open file.
//
// The MIDI list file names the MIDI file Zentrillo exported for the score program: one line, the
// file's path as the file system spells it, then CR LF. The score program reads it once when it
// starts and opens the file it names.
//
// Zentrillo asks a running score program to end (SIGTERM) before it writes the song for a new
// one; a score program whose user keeps it open (a Cancel to its questions) says so with the
// kept-open file, and Zentrillo then gives the hand-off up instead of waiting for it.
#include <QString>
#include <optional>

namespace score_handoff {

// <system temporary folder>/Zentrillo72
QString HandOffFolder(const QString& systemTemp);

// The MIDI list file in `handOffFolder`.
QString MidiListFile(const QString& handOffFolder);
// Replaces the list with one naming `midiPath`; false with the system's reason in `error`.
bool WriteMidiListFile(const QString& listPath, const QString& midiPath, QString* error);
// The file the list names: present only when the list reads as exactly one line naming an
// existing file. The list itself is only read.
std::optional<QString> ReadMidiListFile(const QString& listPath);

// The kept-open file in `handOffFolder`. Zentrillo removes it before it asks a score program
// to end and looks for it while it waits.
QString KeptOpenFile(const QString& handOffFolder);

// Leaves the kept-open file; only where the folder exists (a score program started without
// Zentrillo makes none). False when it could not be written.
bool LeaveKeptOpenFile(const QString& handOffFolder);

}  // namespace score_handoff

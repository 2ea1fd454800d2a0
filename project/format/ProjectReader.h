#pragma once
// Reading a project file into a value. The whole file is read and checked before the caller
// applies anything: a file that is not a project file, or a line that does not convert, gives
// no value at all.
//
// Accepted: exactly 3541 lines (split at CR LF, CR or LF; a final break starts no line), the
// first one of the three headers, in any of the text encodings of the program's text files.
// Conversions, as the lines that a song takes back are read:
// - whole: a signed 32-bit number; leading blanks and one "+" or "-" are allowed, and "$", "x"
//   or "0x" before the digits makes them hexadecimal. A byte or 16-bit field keeps the low bits.
// - real: a decimal number with "." or ",", possibly with an exponent; the colour lines and
//   the slot lights are real, so "4284456608.0" is cadet blue too. A colour that is no 32-bit
//   colour reads as 0, which is none of the cell colours.
// - flag: on exactly when the line is "1".
// - text: as it stands.
// - a slot's text: empty, or a whole number; one outside 1 to 8 counts as an empty slot.
// - a cell's note: a whole number, kept as it stands (one outside 0 to 127 stays in the cell,
//   silent, and is saved back); its key: a whole number, 0 and below read as 0 (major), above
//   as 1 (minor).
// The lines a song never takes back (the devices, the selected channel and its sliders, the
// note-entry flags) are read where they convert and otherwise keep the value's default.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "project/format/ProjectValue.h"

namespace project {

class LineReader;

struct ReadResult {
  bool ok = false;
  ProjectValue value;  // meaningful only when ok
  int line = -1;       // the line that did not convert; -1 for a file that is no project file
  QString error;       // what to tell the user
};

inline const QString kInvalidProjectFile = QStringLiteral("Invalid project file!");

ReadResult ReadProjectBytes(const QByteArray& bytes);
ReadResult ReadProjectLines(const QStringList& lines);

// The block of lines of track `t` read into the song's settings of that track (melodic 1 to 4,
// drum 5 to 12): the whole file's reader and the track import read a block alike.
void ReadMelodicBlock(LineReader& in, int t, MelodicTrack& m);
void ReadDrumBlock(LineReader& in, int t, DrumTrack& d);

// A line as a message quotes it: its head only, so a line of megabytes shows a short text.
QString QuotedHead(const QString& line);

// True for the three headers of project files.
bool IsProjectHeader(const QString& line);

// The conversions, for callers that read single lines of a project file.
bool ParseWhole(const QString& text, int32_t& value);
bool ParseReal(const QString& text, double& value);

}  // namespace project

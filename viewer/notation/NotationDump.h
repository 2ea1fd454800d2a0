#pragma once
// The notation model as stable text, one fact a line, for the developer option
// `Clefwarden --dump notation FILE` and for comparing models in tests.
#include "viewer/notation/MidiEvent.h"

class QString;
class QTextStream;

namespace clefwarden {

class TMidiFile;

// Text in quotes, bytes read as Windows-1252; quotes, backslashes and control characters
// escaped.
QString Quoted(const QString& text);
QString Quoted(const TByteAry& bytes);
inline const char* YesNo(bool b) {
  return b ? "yes" : "no";
}

void DumpNotation(const TMidiFile& file, QTextStream& out);
// Reads `path` and dumps its model; 0 when the file is valid, else 1.
int DumpNotationFile(const QString& path, QTextStream& out);

}  // namespace clefwarden

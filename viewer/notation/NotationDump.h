#pragma once
// The notation model as stable text, one fact a line, for the developer option
// `Clefwarden --dump notation FILE` and for comparing models in tests.
class QString;
class QTextStream;

namespace clefwarden {

class TMidiFile;

void DumpNotation(const TMidiFile& file, QTextStream& out);
// Reads `path` and dumps its model; 0 when the file is valid, else 1.
int DumpNotationFile(const QString& path, QTextStream& out);

}  // namespace clefwarden

#pragma once
// The developer option `Clefwarden --dump layout FILE [name=value ...]`: the sheet's layout of
// FILE as stable text: one line per row, per staff and per symbol, then each staff's lyrics.
// The format is described in viewer/layout/README.md.
//
// The options start as the defaults for the file. Besides the names `--dump display` takes,
// the arguments set scrollVert, largeNoteSize, showLyrics, showMeasures (yes/no, true/false or
// 1/0) and showNoteLetters, shifttime, key, numMeasuresPerStaff (decimal numbers).
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

namespace clefwarden {

class TMusicNotes;
class TMidiOptions;

// Sets one field of the names above, or of those `--dump display` takes, from "name=value";
// the problem's text when it cannot.
std::optional<QString> ApplyLayoutOption(const QString& arg, TMidiOptions& options);

// Writes the layout of `sheet` (nothing but the header line without one).
void WriteLayout(const TMusicNotes& sheet, QTextStream& out);

// 0 when the file is valid, 1 when it is not, 2 for arguments it cannot use. Needs no
// application object: it makes one of its own on the offscreen platform when there is none.
int DumpLayout(const QStringList& args, QTextStream& out);

}  // namespace clefwarden

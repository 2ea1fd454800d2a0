#pragma once
// The developer option `Clefwarden --dump display FILE [name=value ...]`: the tracks the sheet
// would lay out for FILE, as stable text, one note or lyric a line, then the measure lengths
// the measure menu would offer. The options start as the defaults for the file; the arguments
// change the fields twoStaffs, transpose, combineInterval, showLyricsIntervalOnly (yes/no,
// true/false or 1/0; numbers in decimal) and tracks (one yes/no per note track, comma-separated).
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

namespace clefwarden {

class TMidiOptions;

// Sets one of the fields above from "name=value"; the problem's text when it cannot.
std::optional<QString> ApplyDisplayOption(const QString& arg, TMidiOptions& options);

// 0 when the file is valid, 1 when it is not, 2 for arguments it cannot use.
int DumpDisplay(const QStringList& args, QTextStream& out);

}  // namespace clefwarden

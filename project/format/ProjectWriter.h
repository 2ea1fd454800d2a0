#pragma once
// The project file's bytes from a value: 3541 lines in the order of the line map, each ended by
// CR LF, the last one included, written as UTF-8 without signature.
#include <QByteArray>
#include <QString>

#include "project/format/ProjectValue.h"

namespace project {

// A text of the value that holds a line break (a path with CR or LF) would add lines and shift
// every value below it: such a value cannot be written. Returns the first such text, or an
// empty string when every text is writable.
QString TextWithLineBreak(const ProjectValue& value);

// The whole file. Only for a value whose TextWithLineBreak is empty.
QByteArray WriteProjectBytes(const ProjectValue& value);

// The tempo as the file writes it: the shortest exact text with "." (130, 127.5).
QString TempoText(double tempo);

}  // namespace project

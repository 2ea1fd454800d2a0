#pragma once
// The tool's 8-bit texts (track titles, text events, the texts inside its containers) are
// Windows-1252, as the score program reads MIDI texts. A character that code page cannot hold
// is written as "?"; the five unassigned bytes stand for the C1 controls of the same number.
#include <QByteArray>
#include <QString>

namespace midiseq {

QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

}  // namespace midiseq

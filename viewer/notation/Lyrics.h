#pragma once
// Lyric texts: bytes in Windows-1252, as lyric events hold them, and their formatted form, in
// which the sheet shows and edits them. A space, line feed or carriage return at the very start
// or the very end of a text is spelt "..1", "..2" or "..3" in the formatted form; characters
// inside the text stay as they are.
#include <QByteArray>
#include <optional>

#include "viewer/notation/MidiEvent.h"

class QString;

namespace clefwarden {

QByteArray FormattedLyricText(const QByteArray& text);
// The text a formatted text stands for; undoes FormattedLyricText.
QByteArray NormalLyricText(const QByteArray& formatted);

// The Windows-1252 bytes of a text; nothing when one of its characters has none.
std::optional<QByteArray> EncodeLyricText(const QString& text);

// A new lyric meta event at `startTime` holding `text`.
TMidiEvent NewLyricEvent(int32_t startTime, const QByteArray& text);

inline QByteArray BytesOf(const TByteAry& value) {
  return QByteArray(reinterpret_cast<const char*>(value.data()),
                    static_cast<qsizetype>(value.size()));
}

}  // namespace clefwarden

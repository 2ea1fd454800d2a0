#pragma once
// Line-oriented text files read and written whole, as string lists.
//
// Written as UTF-8 without signature, every line followed by CR LF (optionally not the last).
// Read: a UTF-8 or UTF-16 signature is honoured; otherwise UTF-8 when the bytes are valid UTF-8,
// else Windows-1252. Lines split at CR LF, CR or LF; a final break starts no line.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

QString DecodeText(const QByteArray& bytes);
// Windows-1252 whatever the bytes (the five unassigned bytes become their C1 control codes).
QString DecodeCp1252(const QByteArray& bytes);
QStringList SplitLines(const QString& text);
QByteArray EncodeLines(const QStringList& lines, bool breakAfterLast = true);

// Reads a file into `lines`; false (and `lines` untouched) when it cannot be read.
bool LoadLines(const QString& path, QStringList& lines, QString* error = nullptr);

// Replaces the file atomically (platform::ReplaceFile); on failure the old file stays whole and
// `error` holds the system's reason.
bool SaveLines(const QString& path, const QStringList& lines, QString* error = nullptr,
               bool breakAfterLast = true);

}  // namespace platform

#pragma once
// The song text as rows: the lyrics file, the editor's rows, and the tidying that cuts the text
// into the pieces a timing run stamps.
//
// Rows are the lines of the text without their breaks. The editor with no text holds no row
// (a QPlainTextEdit always has one block: an empty one reads as no row here).
#include <QByteArray>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace lyrics {

// How a lyrics file was encoded; a text that came from no file is plain UTF-8.
enum class TextEncoding { Utf8 = 0, Utf8Bom = 1, Utf16LE = 2, Utf16BE = 3 };

TextEncoding DetectEncoding(const QByteArray& bytes);
// The rows joined by CR LF, no break after the last row, in `encoding` with its byte-order
// mark (none for plain UTF-8).
QByteArray EncodeRows(const QStringList& rows, TextEncoding encoding);
// Reads a lyrics file (a signature decides the encoding; else UTF-8, or Windows-1252 when the
// bytes are not UTF-8). False, with nothing changed, when the file cannot be read.
bool LoadRows(const QString& path, QStringList& rows, TextEncoding& encoding);
// Replaces the file atomically; on failure the old file stays whole.
bool SaveRows(const QString& path, const QStringList& rows, TextEncoding encoding,
              QString* error = nullptr);

// The editor's rows, and replacing them (the caret goes to the start).
QStringList MemoRows(const QPlainTextEdit& memo);
void SetMemoRows(QPlainTextEdit& memo, const QStringList& rows);
// Length of the text with CR LF between rows.
int MemoTextLength(const QPlainTextEdit& memo);

// Punctuation and digits that the tidying removes where they stand alone or begin a row.
bool IsStrayCharacter(QChar c);

struct TidiedText {
  QStringList rows;    // the rows as the editor keeps them for the run
  QStringList pieces;  // one word per line, trailing space kept, "/" before a row's first word
};
// Tidies the song text and cuts it into words, as a timing run starts.
TidiedText TidyForTiming(const QStringList& rows);

}  // namespace lyrics

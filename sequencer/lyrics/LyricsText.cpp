#include "sequencer/lyrics/LyricsText.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTextDocument>

#include "platform/core/ReplaceFile.h"
#include "platform/core/TextFile.h"

namespace lyrics {

TextEncoding DetectEncoding(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return TextEncoding::Utf8Bom;
  if (bytes.startsWith("\xFF\xFE")) return TextEncoding::Utf16LE;
  if (bytes.startsWith("\xFE\xFF")) return TextEncoding::Utf16BE;
  return TextEncoding::Utf8;
}

QByteArray EncodeRows(const QStringList& rows, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) return platform::EncodeLines(rows, false);
  const QString text = rows.join(QStringLiteral("\r\n"));
  if (encoding == TextEncoding::Utf8Bom) return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  const bool le = encoding == TextEncoding::Utf16LE;
  QStringEncoder enc(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
  return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(enc.encode(text));
}

bool LoadRows(const QString& path, QStringList& rows, TextEncoding& encoding) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  rows = platform::SplitLines(platform::DecodeText(bytes));
  encoding = DetectEncoding(bytes);
  return true;
}

bool SaveRows(const QString& path, const QStringList& rows, TextEncoding encoding, QString* error) {
  return platform::ReplaceFile(path, EncodeRows(rows, encoding), error);
}

namespace {

// The editor's text with "\n" between rows; unlike toPlainText it keeps no-break spaces.
QString MemoText(const QPlainTextEdit& memo) {
  QString text = memo.document()->toRawText();
  for (QChar& c : text)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  return text;
}

}  // namespace

QStringList MemoRows(const QPlainTextEdit& memo) {
  const QString text = MemoText(memo);
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char('\n'));
}

void SetMemoRows(QPlainTextEdit& memo, const QStringList& rows) {
  memo.setPlainText(rows.join(QLatin1Char('\n')));
}

int MemoTextLength(const QPlainTextEdit& memo) {
  const QString text = MemoText(memo);
  // Each "\n" stands for CR LF.
  return static_cast<int>(text.size() + text.count(QLatin1Char('\n')));
}

bool IsStrayCharacter(QChar c) {
  const char16_t u = c.unicode();
  return u == 33 || (u >= 35 && u <= 38) || (u >= 40 && u <= 64) || (u >= 91 && u <= 93) ||
         u == 95 || u == 123 || u == 125 || u == 163 || u == 164;
}

namespace {

bool Blank(const QString& row) {
  return row.isEmpty() || row == QStringLiteral(" ");
}

void DropBlankRows(QStringList& rows) {
  rows.removeIf(Blank);
}

QString CollapseSpaces(const QString& row) {
  QString out;
  out.reserve(row.size());
  for (QChar c : row)
    if (c != u' ' || !out.endsWith(u' ')) out.append(c);
  return out;
}

// " X " with X a stray character becomes " ", until none is left.
QString DropStrayWords(QString row) {
  for (qsizetype i = 0; i + 2 < row.size();) {
    if (row.at(i) == u' ' && IsStrayCharacter(row.at(i + 1)) && row.at(i + 2) == u' ') {
      row.remove(i, 2);  // a new match can only start here
    } else {
      ++i;
    }
  }
  return row;
}

}  // namespace

TidiedText TidyForTiming(const QStringList& input) {
  QStringList rows = input;
  DropBlankRows(rows);
  for (QString& row : rows) {
    row = CollapseSpaces(row + u' ');
    if (!row.isEmpty() && (row.at(0) == u' ' || IsStrayCharacter(row.at(0)))) row.remove(0, 1);
    row = DropStrayWords(row);
    if (row.startsWith(u' ')) row.remove(0, 1);
  }
  DropBlankRows(rows);
  for (qsizetype r = 1; r < rows.size(); ++r) rows[r].prepend(u'/');

  TidiedText out;
  for (const QString& row : rows) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < row.size(); ++i) {
      if (row.at(i) != u' ') continue;
      out.pieces.append(row.mid(start, i + 1 - start));
      start = i + 1;
    }
    if (start < row.size()) out.pieces.append(row.mid(start));
  }
  // Only the row signs put in above come off: a first row may begin with a slash of its own.
  for (qsizetype r = 0; r < rows.size(); ++r) {
    QString& row = rows[r];
    if (r > 0) row.remove(0, 1);
    if (row.endsWith(u' ')) row.chop(1);
    out.rows.append(row);
  }
  return out;
}

}  // namespace lyrics

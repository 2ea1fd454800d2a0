#include "platform/core/TextFile.h"

#include "platform/core/ReplaceFile.h"

#include <QFile>
#include <QStringDecoder>
#include <array>

namespace platform {

namespace {

// Windows-1252 in 0x80..0x9F; the five unassigned bytes map to their C1 control codes.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString DecodeCp1252(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.append(QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b)));
  }
  return out;
}

namespace {

QString DecodeWith(QStringConverter::Encoding enc, const QByteArray& bytes) {
  QStringDecoder dec(enc, QStringConverter::Flag::Stateless);
  return dec.decode(bytes);
}

}  // namespace

QString DecodeText(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return DecodeWith(QStringConverter::Utf8, bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) return DecodeWith(QStringConverter::Utf16LE, bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF")) return DecodeWith(QStringConverter::Utf16BE, bytes.mid(2));
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return DecodeCp1252(bytes);
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.mid(start, i - start));
    if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

QByteArray EncodeLines(const QStringList& lines, bool breakAfterLast) {
  QByteArray out;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    out += lines.at(i).toUtf8();
    if (breakAfterLast || i + 1 < lines.size()) out += "\r\n";
  }
  return out;
}

bool LoadLines(const QString& path, QStringList& lines, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = f.errorString();
    return false;
  }
  lines = SplitLines(DecodeText(bytes));
  return true;
}

bool SaveLines(const QString& path, const QStringList& lines, QString* error, bool breakAfterLast) {
  return ReplaceFile(path, EncodeLines(lines, breakAfterLast), error);
}

}  // namespace platform

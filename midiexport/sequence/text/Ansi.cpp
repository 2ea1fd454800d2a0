/*
 * Converts between UTF-16 text and single bytes through one table, searched by value to encode and
 * indexed to decode, so any byte string survives decoding and re-encoding unchanged.
 */
#include "midiexport/sequence/text/Ansi.h"

#include <array>

namespace midiseq {

namespace {

// Windows-1252 at 0x80..0x9F; the five unassigned bytes map to their C1 control codes.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char EncodeOne(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  // U+20AC sits at index 0 and gives 0x80, while U+0080 is not in the table and ends as a question
  // mark.
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

QByteArray ToAnsi(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // An unpaired surrogate fails this test and still yields one question mark through EncodeOne.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out.append('?');  // one character outside the code page, not two
      ++i;
      continue;
    }
    out.append(EncodeOne(c.unicode()));
  }
  return out;
}

QString FromAnsi(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would miss the table range without
    // this cast.
    const auto b = static_cast<unsigned char>(ch);
    out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b)));
  }
  return out;
}

}  // namespace midiseq

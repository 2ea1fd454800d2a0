#include "shell/PropFile.h"

namespace prop_file {

QStringList DefaultLines() {
  QStringList lines{kHeader};
  for (int i = 1; i <= 21; ++i) lines << QStringLiteral("0");
  lines << "1"
        << "25"
        << "24"
        << "33"
        << "1"
        << "2"
        << "2";
  lines << "0"
        << "0"
        << "0"
        << "0"
        << "0";
  lines << "21"
        << "3";
  for (int i = 0; i < kEqBands; ++i) lines << QStringLiteral("30");
  while (lines.size() < kLineCount) lines << QStringLiteral("0");
  return lines;
}

namespace {

bool WholeNumber(const QString& text, int& value) {
  // Written as plain decimal integers: digits with an optional leading minus.
  if (text.isEmpty() || text.size() > 9) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == u'-' && text.size() > 1))
      return false;
  }
  value = text.toInt();
  return true;
}

}  // namespace

bool IsValid(const QStringList& lines, const Limits& limits) {
  if (lines.size() != kLineCount || lines.at(0) != kHeader) return false;
  struct Range {
    int first, last, min, max;
  };
  const int anything = 1 << 30;
  const Range ranges[] = {
      {kMidiOut, kMidiOut, -1, anything},
      {kFirstInstr, kFirstInstr + 3, 0, 127},
      {kSampleRate, kBits, 0, 3},
      {kPlayDevice, kRecDevice, -1, anything},
      {kStyle, kStyle, 0, limits.styles - 1},
      {kLyricOffset, kLyricOffset, -anything, anything},
      {kLyricColor, kLyricColor, 0, limits.lyricColors - 1},
      {kLyricFontSize, kLyricFontSize, 0, limits.fontSizes - 1},
      {kFirstEqBand, kFirstEqBand + kEqBands - 1, -anything, anything},
  };
  for (const Range& r : ranges) {
    for (int line = r.first; line <= r.last; ++line) {
      int v = 0;
      if (!WholeNumber(lines.at(line), v) || v < r.min || v > r.max) return false;
    }
  }
  return true;
}

int Value(const QStringList& lines, int line) {
  return line >= 0 && line < lines.size() ? lines.at(line).toInt() : 0;
}

}  // namespace prop_file

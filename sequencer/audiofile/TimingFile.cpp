/*
 * Names, checks and composes lyrics timing files as lists of lines, leaving the reading and
 * writing to the callers. Parse goes from the heading through the header to the pairs, with
 * SplitHeader and ReadNumber doing the field work, and hands out rows and pairs only after the
 * last check. Compose builds the same layout, so a change to the order of lines belongs in both.
 */
#include "sequencer/audiofile/TimingFile.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace lyrictiming {

QString TimingFileName(const QString& audioPath, const QString& extension) {
  const QFileInfo info(audioPath);
  // Only the file's own extension goes: a folder named "a.b" keeps its dot.
  QString base = info.fileName();
  const qsizetype dot = base.lastIndexOf(u'.');
  if (dot >= 0) base.truncate(dot);
  QString ext = extension.toLower();
  if (ext.startsWith(u'.')) ext.remove(0, 1);
  // The extension stays in the name, so audio files that differ only in it get separate timing
  // files: "song.v2.OGG" with ".OGG" gives "song.v2_ogg.lkar".
  return QDir(info.path()).filePath(base + u'_' + ext + QStringLiteral(".lkar"));
}

std::optional<int32_t> ReadNumber(const QString& text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // The limit is one above the largest value so that -2147483648 can pass; the same digits
    // without a minus are refused below. Testing after each digit also keeps the 64-bit value from
    // overflowing.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

void SplitHeader(const QString& line, Header& header) {
  QString* fields[] = {&header.txtCount, &header.wCount, &header.totCount, &header.sampCount,
                       &header.addIndex};
  qsizetype from = 0;
  for (QString* field : fields) {
    const qsizetype slash = line.indexOf(u'/', from);
    if (slash < 0) return;
    *field = line.mid(from, slash - from);
    from = slash + 1;
  }
}

QString JoinHeader(const Header& h) {
  return h.txtCount + u'/' + h.wCount + u'/' + h.totCount + u'/' + h.sampCount + u'/' + h.addIndex +
         u'/';
}

Check Parse(const QStringList& lines, int64_t audioLength, bool oldHeading, Timing& out) {
  out.rows.clear();
  out.pairs.clear();
  if (lines.isEmpty() || (lines[0] != kHeading && !(oldHeading && lines[0] == kOldHeading)))
    return Check::WrongHeading;
  if (lines.size() - 1 < 3) return Check::TooShort;
  SplitHeader(lines[1], out.header);
  const std::optional<int32_t> rows = ReadNumber(out.header.txtCount);
  const std::optional<int32_t> length = ReadNumber(out.header.sampCount);
  if (!length) return Check::BadFields;
  if (*length != audioLength) return Check::OtherLength;
  const qsizetype afterHeader = lines.size() - 2;
  if (!rows || *rows < 0 || *rows > afterHeader) return Check::BadFields;
  const qsizetype pairLines = afterHeader - *rows;
  if (pairLines < 3) return Check::TooFewPairs;
  if (pairLines % 2 != 0) return Check::OddPairs;
  for (qsizetype i = 2 + *rows; i < lines.size(); i += 2)
    if (!ReadNumber(lines[i])) return Check::BadFields;
  out.rows = lines.mid(2, *rows);
  out.pairs = lines.mid(2 + *rows);
  return Check::Valid;
}

QStringList Compose(const Header& header, const QStringList& rows, const QStringList& pairs) {
  QStringList lines{kHeading, JoinHeader(header)};
  lines += rows;
  lines += pairs;
  return lines;
}

}  // namespace lyrictiming

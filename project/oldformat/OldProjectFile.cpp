/*
 * Converts the older project file to and from OldProjectValue. Reading goes from file to bytes to
 * lines to value and stops at the first line that does not convert; writing goes the opposite way.
 * Both directions share two maps, WholeLines for the numeric settings and LineCell for the grid,
 * so a change to either moves the reader and the writer together.
 */
#include "project/oldformat/OldProjectFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/ReplaceFile.h"
#include "platform/core/TextFile.h"
#include "song/NoteCells.h"

namespace oldformat {

namespace {

constexpr int kCellBoxes = 6;  // boxes a to f

// Inverts CellLine by asking it for the line of each grid cell; lines that no cell claims keep -1.
std::array<int, kLineCount> CellsOfLines() {
  std::array<int, kLineCount> cells;
  cells.fill(-1);
  for (int n = 0; n < song::kCellCount; ++n)
    if (const int l = CellLine(n); l >= 0) cells[static_cast<size_t>(l)] = n;
  return cells;
}

bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

// Remembers the signature only so that a later write can restore it. Bytes without one count as
// plain UTF-8.
TextEncoding SignatureOf(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return TextEncoding::Utf8Signed;
  if (bytes.startsWith("\xFF\xFE")) return TextEncoding::Utf16LeSigned;
  if (bytes.startsWith("\xFE\xFF")) return TextEncoding::Utf16BeSigned;
  return TextEncoding::Utf8;
}

// The settings lines that hold a whole number, and where each goes.
std::vector<std::pair<int, int32_t*>> WholeLines(OldProjectValue& v) {
  // The pointers lead into v, so the table must not outlive it. The reader stores through them and
  // the writer loads through them.
  std::vector<std::pair<int, int32_t*>> lines = {
      {line::kRoot1, &v.root1},   {line::kKey, &v.key},
      {line::kWidth, &v.width},   {line::kDensity, &v.density},
      {line::kRepeat, &v.repeat}, {line::kAudioVolume, &v.audioVolume},
  };
  for (int t = 1; t <= 12; ++t)
    lines.push_back({line::kTrackVolume1 + t - 1, &v.trackVolume[static_cast<size_t>(t)]});
  for (int t = 1; t <= 4; ++t)
    lines.push_back({line::kInstrument1 + t - 1, &v.instrument[static_cast<size_t>(t)]});
  for (int t = 5; t <= 12; ++t)
    lines.push_back({line::kDrumSound5 + t - 5, &v.drumSound[static_cast<size_t>(t)]});
  for (int t = 2; t <= 4; ++t)
    lines.push_back({line::kRoot2 + t - 2, &v.root[static_cast<size_t>(t)]});
  return lines;
}

// Builds a fresh result, so a refusal carries default values and no lines, whatever was converted
// before it.
OldReadResult Refused(int line) {
  OldReadResult r;
  r.line = line;
  return r;
}

}  // namespace

int CellLine(int cell) {
  if (!song::IsCellNr(cell)) return -1;
  const song::CellPlace p = song::PlaceOf(cell);
  if (p.box > kCellBoxes) return -1;
  const int b = p.box - 1;
  const int s = p.step - 1;
  // Lines are grouped by track, then box, then step: track 2, box b, step 3 is 63 + 96 + 16 + 2 =
  // 177.
  if (p.track <= 4) return 63 + 96 * (p.track - 1) + 16 * b + s;
  // Two lines a step, the off-beat second: track 6, box b, step 3 has its main cell on 675 and its
  // off-beat cell on 676.
  if (p.track <= 8) return 447 + 192 * (p.track - 5) + 32 * b + 2 * s + (p.offBeat ? 1 : 0);
  return 1215 + 96 * (p.track - 9) + 16 * b + s;
}

int LineCell(int line) {
  // Built on the first call and kept; the language makes this initialisation happen once even with
  // several threads.
  static const std::array<int, kLineCount> cells = CellsOfLines();
  if (line < 0 || line >= kLineCount) return -1;
  return cells[static_cast<size_t>(line)];
}

bool ParseWholeDecimal(const QString& text, int32_t& value) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  // Refuses an empty text and a lone sign.
  if (i == text.size()) return false;
  int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    n = n * 10 + (text[i].unicode() - u'0');
    // Lets 2147483648 through, because with a minus it is the lowest 32-bit number; the positive
    // one is refused after the loop. Testing at each digit also keeps n from overflowing on long
    // texts.
    if (n > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  if (negative) n = -n;
  if (n > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(n);
  return true;
}

bool ParseTempo(const QString& text, double& value) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  int digits = 0;
  int separators = 0;
  for (; i < text.size(); ++i) {
    // The counter goes up only at a separator, so a second one is refused: "127,5" passes, "1.2.3"
    // and "1e3" do not.
    if (IsDigit(text[i]))
      ++digits;
    else if ((text[i] == u'.' || text[i] == u',') && ++separators == 1)
      continue;
    else
      return false;
  }
  if (digits == 0) return false;
  bool ok = false;
  const double v = QString(text).replace(u',', u'.').toDouble(&ok);
  if (!ok) return false;
  value = v;
  return true;
}

// Fifteen significant digits, and never an exponent, which the reader refuses: a tempo far out of
// range still writes a file that reads back.
QString TempoText(double tempo) {
  if (tempo == 0) return QStringLiteral("0");  // and never "-0"
  const QString text = QString::number(tempo, 'g', 15);
  if (!text.contains(u'e')) return text;
  // Fifteen digits no longer reach the units from 1e15 on; this writes 1e15 as a 1 and fifteen
  // zeros.
  if (std::abs(tempo) >= 1) return QString::number(tempo, 'f', 0);
  // Below 0.0001 the short form has an exponent. 0.00001 becomes "0.000010000000000" here and
  // "0.00001" once the zeros are cut.
  QString small = QString::number(tempo, 'f', 15);
  while (small.endsWith(u'0')) small.chop(1);
  // A number too small for 15 decimals has shrunk to "0." or "-0." by now; both end as "0".
  if (small.endsWith(u'.')) small.chop(1);
  return small == u"-0" ? QStringLiteral("0") : small;
}

OldReadResult ReadOldProjectBytes(const QByteArray& bytes) {
  const QStringList lines = platform::SplitLines(platform::DecodeText(bytes));
  if (lines.size() != kLineCount) return Refused(-1);
  if (lines.at(0) != kHeader && lines.at(0) != kFirstHeader) return Refused(-1);

  OldReadResult r;
  r.lines = lines;
  OldProjectValue& v = r.value;
  v.encoding = SignatureOf(bytes);
  for (const auto& [l, field] : WholeLines(v))
    if (!ParseWholeDecimal(lines.at(l), *field)) return Refused(l);
  if (!ParseTempo(lines.at(line::kTempo), v.tempo)) return Refused(line::kTempo);
  v.audioFile = lines.at(line::kAudioFile);
  for (int l = line::kFirstCell; l <= line::kLastCell; ++l) {
    // The cast needs a cell number that is not -1. That holds because boxes a to f cover 63 to
    // 1598 without a gap.
    const auto n = static_cast<size_t>(LineCell(l));
    const QString& text = lines.at(l);
    if (song::IsNoteCell(static_cast<int>(n))) {
      if (!ParseWholeDecimal(text, v.note[n])) return Refused(l);
    } else {
      // Only the exact text "0" means no hit; even an empty line is one, and is written back as
      // "1".
      v.hit[n] = text != QStringLiteral("0");
    }
  }
  r.ok = true;
  return r;
}

OldReadResult ReadOldProjectFile(const QString& path, QString* readError) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (readError) *readError = file.errorString();
    return Refused(-2);
  }
  if (file.size() > kMaxFileSize) return Refused(-1);
  // Asks for one byte above the limit, so a file that grew after the size check is still noticed
  // below.
  const QByteArray bytes = file.read(kMaxFileSize + 1);
  if (file.error() != QFileDevice::NoError) {
    if (readError) *readError = file.errorString();
    return Refused(-2);
  }
  if (bytes.size() > kMaxFileSize) return Refused(-1);
  return ReadOldProjectBytes(bytes);
}

QByteArray WriteOldProjectBytes(const OldProjectValue& v) {
  return EncodeOldProject(WriteOldProjectLines(v), v.encoding);
}

QStringList WriteOldProjectLines(const OldProjectValue& v) {
  // Starting from "0" everywhere covers the unused lines and the drum cells without a hit, which
  // the loop below leaves alone.
  QStringList lines(kLineCount, QStringLiteral("0"));
  // A file read with the first header is written with this one.
  lines[0] = kHeader;
  // WholeLines hands out writable pointers, so it needs a copy of the const value.
  OldProjectValue copy = v;
  for (const auto& [l, field] : WholeLines(copy)) lines[l] = QString::number(*field);
  lines[line::kTempo] = TempoText(v.tempo);
  lines[line::kAudioFile] = v.audioFile;
  for (int l = line::kFirstCell; l <= line::kLastCell; ++l) {
    const auto n = static_cast<size_t>(LineCell(l));
    if (song::IsNoteCell(static_cast<int>(n)))
      lines[l] = QString::number(v.note[n]);
    else if (v.hit[n])
      lines[l] = QStringLiteral("1");
  }
  return lines;
}

QByteArray EncodeOldProject(const QStringList& lines, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      break;
    case TextEncoding::Utf8Signed:
      return QByteArray("\xEF\xBB\xBF") + platform::EncodeLines(lines);
    case TextEncoding::Utf16LeSigned:
    case TextEncoding::Utf16BeSigned: {
      // The encoder puts the signature in front itself, so none is added by hand as for UTF-8.
      QStringEncoder encoder(encoding == TextEncoding::Utf16LeSigned ? QStringConverter::Utf16LE
                                                                     : QStringConverter::Utf16BE,
                             QStringConverter::Flag::WriteBom);
      // The join only separates lines; the last one needs its own CR LF.
      return encoder.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
  }
  return platform::EncodeLines(lines);
}

bool SaveOldProjectFile(const QString& path, const OldProjectValue& value, QString* error) {
  return SaveOldProjectBytes(path, WriteOldProjectBytes(value), error);
}

bool SaveOldProjectBytes(const QString& path, const QByteArray& bytes, QString* error) {
  return platform::ReplaceFile(path, bytes, error);
}

}  // namespace oldformat

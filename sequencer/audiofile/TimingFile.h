#pragma once
// The lyrics timing file of an audio file, "<audio path without extension>_<ext>.lkar":
//
//   line 0           "Audio lyrics data file" ("Cantoravel audio lyrics data file" is read too)
//   line 1           T/W/L/S/M/  (rows, pieces, text length, audio length, mode)
//   T lines          the song text rows
//   then pairs       a position line (decimal) and its piece line, for each timed piece
//
// Every line ends with CR LF. Numbers are 32-bit signed decimals. A file is only taken whole:
// its header fields, its rows and every pair are checked before anything is used.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace lyrictiming {

inline const QString kHeading = QStringLiteral("Audio lyrics data file");
inline const QString kOldHeading = QStringLiteral("Cantoravel audio lyrics data file");

// `extension` is the audio file's extension with its dot, as the player keeps it.
QString TimingFileName(const QString& audioPath, const QString& extension);

// A 32-bit signed decimal: an optional sign and digits only.
std::optional<int32_t> ReadNumber(const QString& text);

// The five header fields as text.
struct Header {
  QString txtCount = QStringLiteral("0");
  QString wCount;
  QString totCount;
  QString sampCount = QStringLiteral("0");
  QString addIndex;
};
// Cuts the header line at each "/" from the left into the five fields in order; a field whose
// separator is missing keeps its value; text after the fifth separator is ignored.
void SplitHeader(const QString& line, Header& header);
QString JoinHeader(const Header& header);

enum class Check {
  Valid,
  WrongHeading,  // line 0 is not an accepted heading
  TooShort,      // fewer than three lines after line 0
  OtherLength,   // made for another audio length
  BadFields,     // a row count, length or position that is not a number, or rows missing
  TooFewPairs,   // fewer than three lines after the rows
  OddPairs,      // a position without its piece
};

struct Timing {
  Header header;
  QStringList rows;   // the T song text rows
  QStringList pairs;  // position, piece, position, piece, ...
};

// Checks the lines of a timing file against the audio length. `oldHeading` accepts the older
// heading as well. `header` is filled as far as the header was read, also for a refused file.
Check Parse(const QStringList& lines, int64_t audioLength, bool oldHeading, Timing& out);

// The file's lines for rows and pairs.
QStringList Compose(const Header& header, const QStringList& rows, const QStringList& pairs);

}  // namespace lyrictiming

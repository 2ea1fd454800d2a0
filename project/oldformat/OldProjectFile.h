#pragma once
// The older project file (".pmo"): exactly 1603 lines, numbered 0 to 1602, one value a line.
//
//   0        header "Tunewrack2ProjectFile" ("TunewrackProjectFile" is read alike)
//   1        root of track 1, the root box's item index
//   2, 3, 4  key, scale width and density of track 1
//   5        play-length count
//   6        tempo ("130", "127.5"; read with "." or ",")
//   7        audio-file volume, 8 to 19 the volumes of tracks 1 to 12: minus the bar position
//   20..23   instruments of tracks 1 to 4, 24..31 drum sounds of tracks 5 to 12 (item indices)
//   58       the audio file's path, empty without one
//   59..61   roots of tracks 2 to 4 as note numbers; "0" leaves the root as it is
//   63..1598 the cells of boxes a to f (CellLine)
//   every other line "0"
// Every line, the last included, ends with CR LF. Written as UTF-8 without signature, unless
// the file was read with a signature: then it is written back in that encoding.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace oldformat {

inline constexpr int kLineCount = 1603;
inline constexpr qint64 kMaxFileSize = 1 << 20;  // larger files are refused unread
inline const QString kHeader = QStringLiteral("Tunewrack2ProjectFile");
inline const QString kFirstHeader = QStringLiteral("TunewrackProjectFile");
inline const QString kInvalidProjectFile = QStringLiteral("Invalid project file!");

namespace line {
inline constexpr int kRoot1 = 1;
inline constexpr int kKey = 2;
inline constexpr int kWidth = 3;
inline constexpr int kDensity = 4;
inline constexpr int kRepeat = 5;
inline constexpr int kTempo = 6;
inline constexpr int kAudioVolume = 7;
inline constexpr int kTrackVolume1 = 8;  // + track - 1
inline constexpr int kInstrument1 = 20;  // + track - 1
inline constexpr int kDrumSound5 = 24;   // + track - 5
inline constexpr int kAudioFile = 58;
inline constexpr int kRoot2 = 59;  // + track - 2
inline constexpr int kFirstCell = 63;
inline constexpr int kLastCell = 1598;
}  // namespace line

// The file's line of grid cell n (0..2047), or -1 for a cell the file does not hold (boxes g
// and h). Tracks 1 to 4 and 9 to 12 take 16 lines a box; tracks 5 to 8 take 32, each step's
// main cell followed by its off-beat cell.
int CellLine(int cell);
// The cell of a line, or -1 for a line that holds no cell.
int LineCell(int line);

enum class TextEncoding : uint8_t { Utf8, Utf8Signed, Utf16LeSigned, Utf16BeSigned };

// The numbers as the file holds them (volumes negated, roots 2 to 4 as note numbers).
struct OldProjectValue {
  int32_t root1 = 36;
  int32_t key = 0;
  int32_t width = 17;
  int32_t density = 40;
  int32_t repeat = 0;
  double tempo = 130;
  int32_t audioVolume = -2000;
  std::array<int32_t, 13> trackVolume{};  // [1..12]
  std::array<int32_t, 5> instrument{};    // [1..4]
  std::array<int32_t, 13> drumSound{};    // [5..12]
  QString audioFile;
  std::array<int32_t, 5> root{};  // [2..4]; 0 keeps the track's root
  // Per cell number, for the cells the file holds: the note of a cell of tracks 1 to 4 (0 for
  // none), a hit of a drum or off-beat cell.
  std::array<int32_t, 2048> note{};
  std::array<bool, 2048> hit{};
  TextEncoding encoding = TextEncoding::Utf8;
};

struct OldReadResult {
  bool ok = false;
  OldProjectValue value;  // meaningful only when ok
  int line = -1;          // the line that does not convert; -1 for a file of another shape
  QStringList lines;      // the file's lines, when ok
};

// Accepted: exactly 1603 lines (split at CR LF, CR or LF) and one of the two headers, exactly.
// The lines the program takes back must convert: settings and note lines a whole decimal number
// (32 bits), the tempo a decimal number with "." or ",". Drum lines count as a hit unless they
// are "0"; lines the program does not take back are not looked at.
OldReadResult ReadOldProjectBytes(const QByteArray& bytes);

// Reads the file whole; a file above kMaxFileSize is refused unread. `readError` gets the
// system's reason when the file cannot be read at all (then `line` is -2).
OldReadResult ReadOldProjectFile(const QString& path, QString* readError = nullptr);

QByteArray WriteOldProjectBytes(const OldProjectValue& value);
// The same in two steps: the lines, and the lines in the file's text encoding.
QStringList WriteOldProjectLines(const OldProjectValue& value);
QByteArray EncodeOldProject(const QStringList& lines, TextEncoding encoding);

// Replaces the file atomically: on failure the old file stays whole and `error` gets the reason.
bool SaveOldProjectFile(const QString& path, const OldProjectValue& value, QString* error);
bool SaveOldProjectBytes(const QString& path, const QByteArray& bytes, QString* error);

// Conversions of single lines.
bool ParseWholeDecimal(const QString& text, int32_t& value);
bool ParseTempo(const QString& text, double& value);
QString TempoText(double tempo);

}  // namespace oldformat

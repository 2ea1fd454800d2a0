#pragma once
// The properties file: 60 lines, the first "Zentrillo7PropFile", one setting per line.
#include <QString>
#include <QStringList>

namespace prop_file {

inline constexpr int kLineCount = 60;
inline const QString kHeader = QStringLiteral("Zentrillo7PropFile");

// Line numbers (from 0).
inline constexpr int kFirstMidiIn = 1;  // lines 1..20: MIDI input k-1 open ("1") or not ("0")
inline constexpr int kMidiOut = 21;
inline constexpr int kFirstInstr = 22;  // lines 22..25: programs of tracks 1..4
inline constexpr int kChannel = 26;
inline constexpr int kSampleRate = 27;
inline constexpr int kBits = 28;
inline constexpr int kPlayDevice = 29;
inline constexpr int kRecDevice = 30;
inline constexpr int kRecFormat = 31;  // "0" WAV, else Ogg
inline constexpr int kStyle = 32;
inline constexpr int kLyricOffset = 33;
inline constexpr int kLyricColor = 34;
inline constexpr int kLyricFontSize = 35;
inline constexpr int kFirstEqBand = 36;  // lines 36..45: bands 1..10
inline constexpr int kEqBands = 10;

QStringList DefaultLines();

// Sizes of the lists whose positions the file stores.
struct Limits {
  int lyricColors = 0;  // entries of the lyrics colour list
  int styles = 6;
  int fontSizes = 10;
};

// Valid: exactly 60 lines, the header as it is, and every applied number a whole number in the
// range of what it stores. A MIDI input line may hold anything: only "1" opens its device. The
// channel line is never read back and the record format counts as Ogg unless it is "0": both
// may hold anything too.
// Device positions of "-1" (none) or beyond today's device lists are valid (the first device
// stays selected); sliders out of range are valid too (the slider goes to its nearer end).
bool IsValid(const QStringList& lines, const Limits& limits);

// The whole number on a line of a valid buffer.
int Value(const QStringList& lines, int line);

}  // namespace prop_file

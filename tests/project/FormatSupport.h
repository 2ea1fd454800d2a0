#pragma once
// Helpers of the project file tests: files as lines, and a song with something on every kind of
// line.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <ostream>

#include "project/format/ProjectValue.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace project_test {

// The lines of a file whose every line ends with CR LF; a missing last break or a lone CR or LF
// shows as a line that holds it.
inline QStringList CrLfLines(const QByteArray& bytes) {
  QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray JoinCrLf(const QStringList& lines) {
  return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

constexpr uint32_t kCadetBlue = 0xFF5F9EA0, kLime = 0xFF00FF00, kAqua = 0xFF00FFFF,
                   kFuchsia = 0xFFFF00FF, kSkyBlue = 0xFF87CEEB, kYellow = 0xFFFFFF00,
                   kTomato = 0xFFFF6347;

// A song that differs from the blank one on every kind of line.
inline project::ProjectValue RichSong() {
  project::ProjectValue v;
  v.midiInputs[0] = "1";
  v.midiInputs[19] = "1";
  v.midiOut = 2;
  v.midiInstrument = 41;
  v.channel = 3;
  v.sampleRate = 44100;
  v.bits = 16;
  v.playDevice = 1;
  v.recDevice = -1;
  v.lyricOffset = -1500;
  v.Song.Settings.tempo = 127.5;
  for (int c = 1; c <= 16; ++c) v.Song.Settings.programs[c] = static_cast<uint8_t>(c * 7);
  v.velocityMode = true;
  v.masterVolume = -100;
  v.masterBalance = 20;
  v.masterModulation = -16256;
  v.masterPitch = 8192;
  for (int c = 1; c <= 4; ++c) {
    v.Song.Settings.trackVelocity[c] = static_cast<uint8_t>(100 + c);
    v.Song.Settings.pan[c] = static_cast<int16_t>(10 * c);
    v.Song.Settings.modulation[c] = static_cast<int16_t>(-100 * c);
  }
  v.Song.Settings.ch10Volume = -5;
  v.Song.Settings.ch10Pan = 127;
  v.Song.Settings.ch10Modulation = -300;
  v.lyricColor = -1;
  v.lyricFontSize = 9;
  v.audioVolume = 10000;
  for (int t = 1; t <= 12; ++t) v.Song.Settings.trackVolume[t] = 10 * t;
  v.recordVolume = 0;
  for (int b = 1; b <= 10; ++b) v.eqBand[b] = 40 - b;
  v.Song.Settings.repeat = 3;
  v.Song.Settings.delay = 7;
  v.sample10 = QStringLiteral("/samples/Kick \u00e9.wav");
  v.audioFile = QStringLiteral("/music/Song.ogg");
  v.lyricsFile = QStringLiteral("/music/Song.txt");
  v.audioSolo = true;
  v.audioMute = true;
  v.Song.Settings.melodic[1] = {true, false, 60, 1, 2, 25, 3};
  v.noteEntry[1] = true;
  v.Song.Settings.melodic[2] = {false, true, 48, 0, 1, 40, 17};
  v.Song.Settings.melodic[3] = {false, false, 0, 1, 0, 40, 9};
  v.Song.Settings.melodic[4] = {false, false, 96, 0, 0, 1, 24};
  v.Song.Settings.drum[5] = {true, true, 0, 5, -1};
  v.Song.Settings.drum[12] = {false, true, 60, 2, -13};
  v.Song.Cells.SetColor(0, kLime);
  v.Song.Cells.SetNote(0, 60);
  v.Song.Cells.SetKey(0, 1);
  v.Song.Cells.SetKey(63, 1);
  v.Song.Cells.SetColor(32, kFuchsia);  // a chord-track variant
  v.Song.Cells.SetNote(32, 127);
  v.Song.Cells.SetColor(64, kAqua);
  v.Song.Cells.SetColor(191, kSkyBlue);
  v.Song.Cells.SetColor(192 + 20, kYellow);
  v.Song.Cells.SetColor(1535, kAqua);
  v.Song.Cells.SetColor(1536, kFuchsia);
  v.Song.Cells.SetColor(1600, kSkyBlue);
  v.Song.Cells.SetColor(2047, kFuchsia);
  v.Song.Slot[1] = {3, 70};
  v.Song.Slot[2] = {8, 100};
  v.Song.Slot[9] = {1, 0};
  v.Song.Slot[60] = {2, 30};
  return v;
}

}  // namespace project_test

#pragma once
// The project file as plain data: what its 3541 lines hold, with no widget and no window.
//
// One layout serves projects, undo snapshots, the demo songs and the drum-beat presets. Every
// value is known by its line number alone; a line that carries nothing holds "0". The window
// side makes a value of its song and its other settings (project/ProjectGather.h) and the loader
// applies one; WriteProjectBytes and ReadProjectBytes (ProjectWriter.h, ProjectReader.h) turn a
// value into the file's bytes and back.
//
// The value is the device settings and what else the window keeps, plus the song (song::Song:
// its tracks, tempo, repeat and delay, channel mix, cells and slots). It is made on the GUI thread;
// a save hands it to the file thread, which only moves it and reads it (the colours, notes and
// keys, never the hints). It keeps the numbers as the lines hold them: a slider's value already
// rounded, a combo box's selected index (-1 for none), a button's state as a flag. The defaults are
// those of a blank song right after start-up.
#include <QString>
#include <array>
#include <cstdint>

#include "platform/core/Indexed.h"
#include "song/Song.h"

namespace project {

using platform::Indexed;

inline constexpr int kLineCount = 3541;
inline const QString kHeader = QStringLiteral("Zentrillo7ProjectFile");
// Files of the two generations before this one have the same lines.
inline const QString kHeaderV6 = QStringLiteral("Zentrillo6ProjectFile");
inline const QString kHeaderV5 = QStringLiteral("Zentrillo5ProjectFile");

inline constexpr int kCells = 2048;
inline constexpr int kMainCells = 1536;

// Line numbers, counted from 0.
namespace line {
inline constexpr int kFirstMidiIn = 1;  // 1..20: lines 1..20 of the properties file
inline constexpr int kMidiOut = 21;
inline constexpr int kMidiInstr = 23;
inline constexpr int kChannel = 24;
inline constexpr int kSampleRate = 25;
inline constexpr int kBits = 26;
inline constexpr int kPlayDevice = 28;
inline constexpr int kRecDevice = 29;
inline constexpr int kLyricOffset = 32;
inline constexpr int kTempo = 33;
constexpr int Program(int channel) {
  return 34 + channel;
}
inline constexpr int kVelocityMode = 51;
inline constexpr int kChannelSelect = 52;
inline constexpr int kMasterVolume = 58;
constexpr int Volume(int channel) {
  return 58 + channel;
}
inline constexpr int kMasterBalance = 75;
constexpr int Pan(int channel) {
  return 75 + channel;
}
inline constexpr int kMasterModulation = 92;
constexpr int Modulation(int channel) {
  return 92 + channel;
}
inline constexpr int kMasterPitch = 109;
inline constexpr int kLyricColor = 110;
inline constexpr int kLyricFontSize = 111;
inline constexpr int kAudioVolume = 112;
constexpr int TrackVolume(int track) {
  return 112 + track;
}
inline constexpr int kRecordVolume = 138;
constexpr int EqBand(int band) {
  return 138 + band;
}
inline constexpr int kRepeat = 149;
inline constexpr int kDelay = 150;
inline constexpr int kSample9 = 160;
inline constexpr int kSample10 = 161;
inline constexpr int kAudioFile = 171;
inline constexpr int kLyricsFile = 172;
inline constexpr int kAudioSolo = 173;
inline constexpr int kAudioMute = 174;
// Track 1's block has 19 lines, those of tracks 2 to 4 have 20.
constexpr int MelodicBlock(int track) {
  return track == 1 ? 175 : 194 + 20 * (track - 2);
}
constexpr int DrumBlock(int track) {
  return 254 + 11 * (track - 5);
}
// Offsets inside a melodic block.
inline constexpr int kSolo = 0, kMute = 1, kNoteEntry = 2, kRoot = 3, kKey = 4, kTrackNumber = 6,
                     kChord = 7, kDensity = 10, kWidth = 11;
// Offsets inside a drum block.
inline constexpr int kDrumSound = 2, kSequence = 3, kDrumDensity = 4;

inline constexpr int kFirstCell = 342;
inline constexpr int kFirstOffBeat = 2902;
// The colour line of cell n (0..2047); the note and key lines of a main cell of tracks 1 to 4
// follow its colour line.
constexpr int CellColor(int n) {
  if (n >= kMainCells) return n + 1366;
  const int box = n / 192, r = n % 192;
  return r < 64 ? kFirstCell + 320 * box + 3 * r : 470 + 320 * box + r;
}
constexpr int SlotLed(int slot) {
  return 3414 + 2 * (slot - 1);
}
constexpr int SlotText(int slot) {
  return 3415 + 2 * (slot - 1);
}
}  // namespace line

// Main cells of tracks 1 to 4: the cells with a note and a key of their own.
constexpr bool HasNote(int n) {
  return n >= 0 && n < kMainCells && n % 192 < 64;
}

// Whether two songs' cells are the same as a project file keeps them: they would write the same
// lines, every colour, and the note and key of every cell for which HasNote holds. The hints
// (the notes' names) and the numbers of the other cells are not in the file, so a value read
// back equals the one that was written, whatever names the window's cells had.
bool SameFileCells(const song::TNoteCells& a, const song::TNoteCells& b);

// The tracks' settings are the song's (song/Tracks.h).
using song::DrumTrack;
using song::MelodicTrack;

// What the project keeps beside its song: the device settings, the mixer's and the lyrics'
// controls, the samples, the audio and lyrics files and the note-entry buttons.
struct WindowSettings {
  WindowSettings();

  std::array<QString, 20> midiInputs;  // the properties file's lines 1 to 20, as they stand
  int32_t midiOut = 0;
  int32_t midiInstrument = 0;
  int64_t channel = 16;
  uint32_t sampleRate = 48000;
  uint8_t bits = 24;
  int32_t playDevice = 0;
  int32_t recDevice = 0;
  int64_t lyricOffset = 0;
  bool velocityMode = false;
  bool channelSelect = false;

  // The master controls of the selected channel.
  int64_t masterVolume = -126;
  int64_t masterBalance = 63;
  int64_t masterModulation = 0;
  int64_t masterPitch = 0;

  int32_t lyricColor = 21;
  int32_t lyricFontSize = 3;
  int64_t audioVolume = 2000;
  int64_t recordVolume = 2000;
  Indexed<int64_t, 1, 10> eqBand;

  QString sample9;  // empty: no sample (the line reads "0")
  QString sample10;
  QString audioFile;   // empty: no audio file
  QString lyricsFile;  // empty: no lyrics file
  bool audioSolo = false;
  bool audioMute = false;
  Indexed<bool, 1, 4> noteEntry;  // the note-entry buttons of tracks 1 to 4

  bool operator==(const WindowSettings&) const = default;
};

struct ProjectValue : WindowSettings {
  ProjectValue();

  // The song (song/Song.h): its settings; its cells, every cell's colour (ARGB) and the note, its
  // name as the hint and the key of the cells for which HasNote holds; its arrangement, where a
  // slot's light is written rounded and a box outside 1 to 8 as an empty text.
  song::Song Song;

  // Equal when the two would write the same lines: the song's cells as SameFileCells compares
  // them.
  bool operator==(const ProjectValue& other) const;
};

}  // namespace project

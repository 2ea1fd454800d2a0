#pragma once
// The display and playing options of one sheet: which note tracks are shown, staffs, lyrics,
// shifting and transposing, key, time signature, combining interval, colours, muting,
// instruments, channels, the loop range and the lyric editing state.
//
// A plain value: the window makes default options from the open file, changes them from its
// menus and hands them to the sheet. `time` points at a time signature that someone else owns
// (by default the file's own), so the options must not outlive it.
#include <QString>
#include <cstdint>
#include <vector>

namespace clefwarden {

// The largest transposition up or down, in semitones.
inline constexpr int32_t MaxTranspose = 12;

class TMidiFile;
class TTimeSignature;

class TMidiOptions {
 public:
  // Every field zero, empty or null.
  TMidiOptions() = default;
  // The defaults for a file; the file should be valid and every note track holds a note.
  explicit TMidiOptions(const TMidiFile& midifile);

  QString filename;
  QString title;
  // By index in the file's note tracks.
  std::vector<bool> tracks;
  bool scrollVert = false;
  bool largeNoteSize = false;
  bool twoStaffs = false;
  int32_t showNoteLetters = 0;
  bool showLyrics = false;
  bool showMeasures = false;
  int32_t shifttime = 0;
  int32_t transpose = 0;  // semitones, -MaxTranspose to MaxTranspose as the menu offers
  int32_t key = 0;
  // Null means the file's own.
  const TTimeSignature* time = nullptr;
  int32_t combineInterval = 0;  // milliseconds
  std::vector<uint32_t> colors;
  uint32_t shadeColor = 0;  // ARGB, alpha in the top byte
  uint32_t shade2Color = 0;
  std::vector<bool> mute;
  int32_t tempo = 0;  // microseconds per quarter note
  int32_t pauseTime = 0;
  std::vector<int32_t> instruments;
  std::vector<int32_t> channels;
  bool useDefaultInstruments = false;
  bool playMeasuresInLoop = false;
  int32_t playMeasuresInLoopStart = 0;
  int32_t playMeasuresInLoopEnd = 0;
  bool showLyricsIntervalOnly = false;
  int32_t numMeasuresPerStaff = 0;
  bool isLyricsEditing = false;
};

}  // namespace clefwarden

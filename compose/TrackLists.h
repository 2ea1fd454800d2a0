#pragma once
// What the track controls list and the rules they follow, apart from any widget: the items of
// the instrument, percussion-sound, root and key boxes, their start selections, the chord
// setting's cycle and the move of a note by a root change.
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace compose {

// The images of a keyboard-track button: the track the keyboard plays shows the second.
inline constexpr int kNotSelectedImage = 33;
inline constexpr int kSelectedImage = 34;

// "1 Acoustic Grand Piano" ... "128 Gunshot": item i is General MIDI program i.
const QStringList& InstrumentItems();
// "27 Extra sound" ... "87 Extra sound": item i is drum key 27 + i.
const QStringList& PercussionItems();
// "C0", "C0#/D0b", ... "C8": item i is the root note 12 + i.
const QStringList& RootItems();
// "Major" (0) and "Minor" (1).
const QStringList& KeyItems();

constexpr int kFirstDrumKey = 27;
constexpr int kLowestRoot = 12;

// The selections the window starts with, indexed by track (entry 0 unused).
constexpr std::array<int, 5> kStartInstrument = {0, 1, 25, 24, 33};
constexpr std::array<int, 5> kStartRootItem = {0, 36, 36, 36, 12};  // C3, C3, C3, C1
constexpr std::array<int, 13> kStartDrumKey = {0, 0, 0, 0, 0, 42, 38, 37, 44, 35, 48, 47, 49};

// The chord setting: 0 off, 1 chord, 2 seventh chord. The start value -1 (tracks 1, 2, 4) and
// 0 (track 3) are before the first click, which start-up makes.
constexpr std::array<int, 5> kStartChordSetting = {0, -1, -1, 0, -1};
constexpr int NextChordSetting(int setting) {
  return setting == 2 ? 0 : setting + 1;
}
struct ChordLook {
  bool chord;
  int image;
  const char* hint;
};
// The look of a setting 0 to 2; nothing for any other value.
std::optional<ChordLook> ChordLookOf(int setting);

// A note moved by a root change of `diff` semitones (a fall of k is 256 - k). The number moves
// as it is, also past the MIDI notes, where the cell keeps it silent, so that an equal move back
// gives every note its own number again; only a number at the very end of 32 bits stays.
int32_t TransposedNote(int32_t note, uint8_t diff);

}  // namespace compose

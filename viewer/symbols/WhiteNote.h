#pragma once
// White notes: the letter and octave a note head stands on, and the note-scale arithmetic.
//
// Octaves change between G and A: one octave runs A, B, C, D, E, F, G, so C of octave 4 is
// middle C (note number 60) and A of octave 4 is the A below it (note number 57).
// A note scale is a pitch class counted from A: 0 A, 1 A#/Bb, 2 B, 3 C, ... 11 G#/Ab.
// Knows no Qt.
#include <array>
#include <string>

namespace clefwarden {

enum class TClef { Treble, Bass };

struct TWhiteNote {
  int letter = 0;  // 0..6 for A, B, C, D, E, F, G
  int octave = 0;
  friend bool operator==(const TWhiteNote&, const TWhiteNote&) = default;
};

inline constexpr int LetterA = 0, LetterB = 1, LetterC = 2, LetterD = 3, LetterE = 4, LetterF = 5,
                     LetterG = 6;

inline constexpr std::array<const char*, 7> WhiteNoteLetters = {"A", "B", "C", "D", "E", "F", "G"};

// White-key steps from b up to a (negative when a is lower).
int WhiteNoteDistance(TWhiteNote a, TWhiteNote b);
// Moves by `steps` white keys; nothing goes below A of octave 0.
TWhiteNote WhiteNoteShift(TWhiteNote note, int steps);
int WhiteNoteToNumber(TWhiteNote note);
// The higher (lower) of the two; equal notes give y.
TWhiteNote HigherWhiteNote(TWhiteNote x, TWhiteNote y);
TWhiteNote LowerWhiteNote(TWhiteNote x, TWhiteNote y);
// The notes of the top and bottom spaces of a staff.
TWhiteNote StaffTopNote(TClef clef);
TWhiteNote StaffBottomNote(TClef clef);
// "C4"
std::string WhiteNoteName(TWhiteNote note);

int NotescaleToNumber(int notescale, int octave);
// Always 0..11, also for numbers below 0.
int NumberToNotescale(int number);
bool IsBlackKeyNotescale(int notescale);

}  // namespace clefwarden

/*
 * Converts between white notes, white-key steps and note numbers. Steps count 7 to the octave and
 * note numbers 12, so the two kinds of distance must not be mixed.
 */
#include "viewer/symbols/WhiteNote.h"

namespace clefwarden {

namespace {

// Semitones from A up to each letter.
constexpr std::array<int, 7> LetterOffsets = {0, 2, 3, 5, 7, 8, 10};

// Plain division rounds towards zero; this rounds down, so -1 / 12 gives -1.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int WhiteNoteDistance(TWhiteNote a, TWhiteNote b) {
  return (a.octave - b.octave) * 7 + a.letter - b.letter;
}

TWhiteNote WhiteNoteShift(TWhiteNote note, int steps) {
  int v = note.letter + 7 * note.octave + steps;
  // Stopping at 0 also keeps `%` and `/` from giving a negative letter or octave.
  if (v < 0) v = 0;
  return TWhiteNote{v % 7, v / 7};
}

int WhiteNoteToNumber(TWhiteNote note) {
  // An invalid letter counts as A, which keeps the table index in range.
  const int letter = note.letter >= 0 && note.letter < 7 ? note.letter : 0;
  return NotescaleToNumber(LetterOffsets[letter], note.octave);
}

TWhiteNote HigherWhiteNote(TWhiteNote x, TWhiteNote y) {
  return WhiteNoteDistance(x, y) > 0 ? x : y;
}

TWhiteNote LowerWhiteNote(TWhiteNote x, TWhiteNote y) {
  return WhiteNoteDistance(x, y) < 0 ? x : y;
}

TWhiteNote StaffTopNote(TClef clef) {
  return clef == TClef::Treble ? TWhiteNote{LetterE, 5} : TWhiteNote{LetterG, 3};
}

TWhiteNote StaffBottomNote(TClef clef) {
  return clef == TClef::Treble ? TWhiteNote{LetterF, 4} : TWhiteNote{LetterA, 3};
}

std::string WhiteNoteName(TWhiteNote note) {
  const int letter = note.letter >= 0 && note.letter < 7 ? note.letter : 0;
  return std::string(WhiteNoteLetters[letter]) + std::to_string(note.octave);
}

int NotescaleToNumber(int notescale, int octave) {
  // C4 has scale 3, so 3 + 48 + 9 = 60.
  return notescale + 12 * octave + 9;
}

int NumberToNotescale(int number) {
  // Undoes the 9 modulo 12: 60 gives 63 - 60 = 3, and -4 gives -1 + 12 = 11.
  return (number + 3) - 12 * FloorDiv(number + 3, 12);
}

// Expects 0..11; other values give false.
bool IsBlackKeyNotescale(int notescale) {
  switch (notescale) {
    case 1:
    case 4:
    case 6:
    case 9:
    case 11:
      return true;
    default:
      return false;
  }
}

}  // namespace clefwarden

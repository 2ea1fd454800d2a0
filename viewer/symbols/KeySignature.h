#pragma once
// A key signature: the sharps or flats at the start of every staff, the white note each MIDI
// note is written on, and the accidental each note needs in its measure, remembering what
// earlier notes of the same measure changed. Also guesses a key from notes and names keys.
//
// Keys have 0 to 5 sharps or 0 to 6 flats, never both. The key map covers note numbers
// 0..159; a number outside it (or the neighbour of 0 or 159) is never read or written.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "viewer/symbols/AccidSymbol.h"

namespace clefwarden {

class TKeySignature {
 public:
  static constexpr int KeyMapSize = 160;

  // Counts outside 0..5 sharps and 0..6 flats, or sharps and flats together, give C major.
  TKeySignature(int num_sharps, int num_flats);
  // The major key on that note scale; any value outside 0..11 gives C major.
  explicit TKeySignature(int notescale);
  TKeySignature(const TKeySignature&) = delete;
  TKeySignature& operator=(const TKeySignature&) = delete;

  int NumSharps() const { return Fnum_sharps; }
  int NumFlats() const { return Fnum_flats; }

  // The key's signs for a staff of that clef, still owned by the key.
  TAccidSymbolAry GetSymbols(TClef clef_) const;
  // The accidental to draw before the note in that measure. Call it for the notes of one
  // measure in drawing order: it records what the note changes for the rest of the measure.
  TAccid GetAccidental(int notenumber, int measure);
  // The white note the note is written on now; changes nothing.
  TWhiteNote GetWhiteNote(int notenumber) const;
  // The key in which the fewest of the notes need an accidental.
  static std::unique_ptr<TKeySignature> Guess(const std::vector<int>& notes);
  // Note scale of the key's major tonic.
  int Notescale() const;
  // "C major, A minor"; empty for a value outside 0..11.
  static QString KeyToString(int notescale);
  QString ToString() const { return KeyToString(Notescale()); }

 private:
  void Init(int num_sharps, int num_flats);
  void CreateSymbols();
  void ResetKeyMap();
  // The key-table row of this key, indexed by note scale.
  const TAccid* KeyRow() const;
  // The map entry of a note, or nothing when the note lies outside the map.
  std::optional<TAccid> MapAt(int notenumber) const;
  void SetMap(int notenumber, TAccid accid);

  int Fnum_flats = 0;
  int Fnum_sharps = 0;
  std::vector<std::unique_ptr<TAccidSymbol>> trebleAry;
  std::vector<std::unique_ptr<TAccidSymbol>> bassAry;
  TAccidAry keymap;
  int prevmeasure = 0;
};

}  // namespace clefwarden

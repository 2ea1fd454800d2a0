#pragma once
// Chords made from (number, start, length) triples as the sheet makes them from one track.
#include <memory>
#include <vector>

#include "viewer/symbols/ChordSymbol.h"

namespace clefwarden::chord_testing {

inline constexpr int Q = 96;  // pulses per quarter

struct N {
  int number, start, length;
};

inline std::vector<TMidiNote> Notes(const std::vector<N>& notes) {
  std::vector<TMidiNote> result;
  for (const N& n : notes) result.push_back(TMidiNote::Create(n.start, 0, n.number, n.length));
  return result;
}

inline std::unique_ptr<TChordSymbol> MakeChord(const std::vector<N>& notes, TKeySignature& key,
                                               const TTimeSignature& time,
                                               TClef clef = TClef::Treble, int letters = 0) {
  return std::make_unique<TChordSymbol>(Notes(notes), key, time, clef, letters);
}

inline const TTimeSignature& FourFour() {
  static const TTimeSignature time(4, 4, 96, 500000);
  return time;
}

}  // namespace clefwarden::chord_testing

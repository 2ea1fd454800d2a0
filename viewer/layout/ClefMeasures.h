#pragma once
// The clef of every measure of one track: the track's main clef (bass when its notes average
// below middle C), and per measure treble for a high average, bass for a low one, the main
// clef in between; a measure without notes keeps the clef before it.
#include <vector>

#include "viewer/notation/MidiNote.h"
#include "viewer/symbols/WhiteNote.h"

namespace clefwarden {

class TClefMeasures {
 public:
  // `notes` in start-time order; `measurelen` in pulses.
  TClefMeasures(const std::vector<TMidiNote>& notes, int measurelen);

  // The clef of the measure holding `starttime`; the last clef past the end.
  TClef GetClef(int starttime) const;
  TClef MainClef() const { return mainclef; }
  // One clef per measure that holds notes or lies before the last note, plus one.
  const std::vector<TClef>& Clefs() const { return clefs; }

 private:
  std::vector<TClef> clefs;
  int measure;
  TClef mainclef = TClef::Treble;
};

}  // namespace clefwarden

#pragma once
// The clef of every measure of one track: the track's main clef (bass when its notes average
// below middle C), and per measure treble for a high average, bass for a low one, the main
// clef in between; a measure without notes keeps the clef before it.
#include <cstdint>
#include <functional>
#include <vector>

#include "viewer/layout/MeterMap.h"
#include "viewer/notation/MidiNote.h"
#include "viewer/symbols/WhiteNote.h"

namespace clefwarden {

class TClefMeasures {
 public:
  // `notes` in start-time order; `measurelen` in pulses.
  TClefMeasures(const std::vector<TMidiNote>& notes, int measurelen);
  // Measures as the time signatures of `meter` make them; the map must outlive this.
  TClefMeasures(const std::vector<TMidiNote>& notes, const TMeterMap& meter);

  // The clef of the measure holding `starttime`; the last clef past the end.
  TClef GetClef(int starttime) const;
  TClef MainClef() const { return mainclef; }
  // One clef per measure that holds notes or lies before the last note, plus one.
  const std::vector<TClef>& Clefs() const { return clefs; }

 private:
  using TMeasureOf = std::function<int64_t(int)>;
  TClefMeasures(const std::vector<TMidiNote>& notes, TMeasureOf measureOf);

  std::vector<TClef> clefs;
  TMeasureOf measureOf;
  TClef mainclef = TClef::Treble;
};

}  // namespace clefwarden

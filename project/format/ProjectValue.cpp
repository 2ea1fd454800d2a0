/*
 * Fills the start-up defaults that are not member initialisers and decides when two values stand
 * for the same file.
 */
#include "project/format/ProjectValue.h"

namespace project {

bool SameFileCells(const song::TNoteCells& a, const song::TNoteCells& b) {
  for (int n = 0; n < kCells; ++n) {
    if (a.Color(n) != b.Color(n)) return false;
    if (HasNote(n) && (a.NoteNumber(n) != b.NoteNumber(n) || a.Key(n) != b.Key(n))) return false;
  }
  return true;
}

WindowSettings::WindowSettings() {
  midiInputs.fill(QStringLiteral("0"));
  eqBand.Fill(30);
}

ProjectValue::ProjectValue() {
  // Slots 1 to 8 play boxes 1 to 8; the others are empty.
  for (int k = 1; k <= 8; ++k) Song.Slot[k] = {k, song::kLedHoldsBox};
}

bool ProjectValue::operator==(const ProjectValue& other) const {
  // The cast selects the base's defaulted comparison; without it this operator would call itself
  // without end.
  return static_cast<const WindowSettings&>(*this) == other &&
         Song.Settings == other.Song.Settings && Song.Slot == other.Song.Slot &&
         SameFileCells(Song.Cells, other.Song.Cells);
}

}  // namespace project

#include "project/format/ProjectValue.h"

namespace project {

bool FileCells::operator==(const FileCells& other) const {
  for (int n = 0; n < kCells; ++n) {
    if (Color(n) != other.Color(n)) return false;
    if (HasNote(n) && (NoteNumber(n) != other.NoteNumber(n) || Key(n) != other.Key(n)))
      return false;
  }
  return true;
}

ProjectValue::ProjectValue() {
  midiInputs.fill(QStringLiteral("0"));
  eqBand.Fill(30);
  // Slots 1 to 8 play boxes 1 to 8; the others are empty.
  for (int k = 1; k <= 8; ++k) Slot[k] = {k, song::kLedHoldsBox};
}

}  // namespace project

#include "project/format/ProjectValue.h"

namespace project {

ProjectValue::ProjectValue() {
  midiInputs.fill(QStringLiteral("0"));
  eqBand.Fill(30);
  // Empty cells: cadet blue main cells, tomato off-beat cells.
  for (int n = 0; n < kCells; ++n)
    color[static_cast<size_t>(n)] = n < kMainCells ? 0xFF5F9EA0u : 0xFFFF6347u;
  // Slots 1 to 8 play boxes 1 to 8; the others are empty.
  for (int k = 1; k <= 8; ++k) Slot[k] = {k, song::kLedHoldsBox};
}

}  // namespace project

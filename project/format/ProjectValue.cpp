#include "project/format/ProjectValue.h"

namespace project {

namespace {
// Percussion sounds of tracks 5 to 12 in a new song.
constexpr int kStartSounds[8] = {15, 11, 10, 17, 8, 21, 20, 22};
}  // namespace

ProjectValue::ProjectValue() {
  midiInputs.fill(QStringLiteral("0"));
  programs.Fill(0);
  trackVelocity.Fill(126);
  pan.Fill(63);
  modulation.Fill(0);
  trackVolume.Fill(126);
  eqBand.Fill(30);
  melodic[4].root = 12;
  for (int t = 5; t <= 12; ++t) drum[t].sound = kStartSounds[t - 5];
  // Empty cells: cadet blue main cells, tomato off-beat cells.
  for (int n = 0; n < kCells; ++n)
    color[static_cast<size_t>(n)] = n < kMainCells ? 0xFF5F9EA0u : 0xFFFF6347u;
  // Slots 1 to 8 play boxes 1 to 8; the others are empty.
  for (int k = 1; k <= 8; ++k) songSlots[k] = {0, k};
}

}  // namespace project

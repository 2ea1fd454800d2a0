// Track edits of the main window.
#include "shell/UnitMain.h"

void TFormMain::ClearTrack(int track) {
  if (track < 1 || track > 12) return;
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      CellNr = static_cast<uint16_t>((b - 1) * 192 + (track - 1) * 16 + (s - 1));
      ClearCell();
    }
  if (track < 5 || track > 8) return;
  for (int b = 1; b <= 8; ++b)
    for (int s = 1; s <= 16; ++s) {
      CellNr = static_cast<uint16_t>(1536 + (b - 1) * 64 + (track - 5) * 16 + (s - 1));
      ClearCell();
    }
}

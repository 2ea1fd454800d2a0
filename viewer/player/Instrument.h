#pragma once
// The device mode of the player and one instrument assignment, shared by the main window,
// the player, the instruments dialog and the playback engine.
#include <QString>
#include <cstdint>

namespace clefwarden::player {

enum TMIDIMode : int { GM, GM2, GS };

struct TInstrument {
  uint8_t Patch = 0;  // program number plus 1
  uint8_t Bank = 0;
  QString Name;
};

}  // namespace clefwarden::player

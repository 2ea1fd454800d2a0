#include "song/Tracks.h"

namespace song {

namespace {
// Percussion sounds of tracks 5 to 12 in a new song.
constexpr int kStartSounds[8] = {15, 11, 10, 17, 8, 21, 20, 22};
}  // namespace

TSettings::TSettings() {
  melodic[4].root = 12;
  for (int t = 5; t <= 12; ++t) drum[t].sound = kStartSounds[t - 5];
  programs.Fill(0);
  trackVelocity.Fill(126);
  pan.Fill(63);
  modulation.Fill(0);
  trackVolume.Fill(126);
}

}  // namespace song

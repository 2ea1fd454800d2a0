// What the track voices need of the wave players of tracks 9 and 10; filled in with the audio
// engine.
#include "shell/UnitMain.h"

bool TFormMain::HasWaveSample(int) {
  return false;
}
void TFormMain::RestartWaveSample(int) {}
void TFormMain::StopWaveSample(int) {}
void TFormMain::DisableWavePlayer(int) {}
void TFormMain::SilenceWaveChain(int) {}

// What the transport and the track voices ask of the audio file and the samples of tracks 9
// and 10, until the audio-file player is built.
#include "shell/UnitMain.h"

void TFormMain::SpBtnCloseAClick(QObject*) {}
void TFormMain::PlayAudioFile() {}
void TFormMain::PauseAudioFile() {}
void TFormMain::StopAudioFile() {}
void TFormMain::ResumeWaveSamples() {}
void TFormMain::PauseWaveSamples() {}
void TFormMain::StopWaveSamples() {}
void TFormMain::EndLyricTimingRun() {}

bool TFormMain::HasWaveSample(int) {
  return false;
}
void TFormMain::RestartWaveSample(int) {}
void TFormMain::StopWaveSample(int) {}
void TFormMain::DisableWavePlayer(int) {}
void TFormMain::SilenceWaveChain(int) {}

// Services of the shell that the device layers and the channel set-up fill in.
#include "shell/UnitMain.h"

void TFormMain::OpenPlaybackDevice(const QString&) {}
void TFormMain::SelectCaptureDevice(const QString&) {}
void TFormMain::SetCaptureFormat(uint32_t, uint8_t) {}
void TFormMain::InstallMidiInput() {}
void TFormMain::SetAudioFileLevel(double) {}
void TFormMain::SetWaveTrackLevel(int, double) {}
void TFormMain::SetRecordLevel(double) {}
void TFormMain::ResetKeys() {}

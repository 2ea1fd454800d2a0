// The recording's services, until audio recording is built.
#include "shell/UnitMain.h"

void TFormMain::SpBtnRecClick(QObject*) {}
void TFormMain::StopRecording() {}
bool TFormMain::RecordFileIsOpenAudioFile() {
  return false;
}
void TFormMain::StartArmedRecording() {}
void TFormMain::DisableRecorders() {}
bool TFormMain::RecordingSetUp() const {
  return false;
}
void TFormMain::DropRecordingForProperties() {}

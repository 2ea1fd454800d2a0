// Track controls that start-up drives; filled in with the track controls themselves.
#include "shell/UnitMain.h"

void TFormMain::RunTrackSoundHandlers() {}
void TFormMain::ShowTrackButtonPressed(int) {}
void TFormMain::SelectPercussionChannel() {}
void TFormMain::DeselectSlots() {}

// Commands that the shortcuts fire and that later work fills in.
#include "shell/UnitMain.h"

void TFormMain::SpBtnPauseClick(QObject*) {}
void TFormMain::ShowTransportLeds(bool, bool, bool) {}
void TFormMain::SwitchRecLedOff() {}

// What the recording needs of the transport's LEDs, until the transport owns it.
#include "shell/UnitMain.h"

void TFormMain::SwitchRecLedOn() {}

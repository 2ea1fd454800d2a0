// Track edits of the main window.
#include "shell/UnitMain.h"

void TFormMain::ClearTrack(int) {}

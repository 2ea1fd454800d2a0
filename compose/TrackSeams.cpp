// What the arrangement manager will fill in.
#include "shell/UnitMain.h"

void TFormMain::DeselectSlots() {}

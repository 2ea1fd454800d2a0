// The shell's own services that later work fills in: the properties file.
#include "shell/UnitMain.h"

void TFormMain::FormShow() {
  NotWriteUndo = true;
  FChannel = 1;
}

void TFormMain::WritePropFile() {}

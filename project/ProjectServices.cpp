// Project commands still to come.
#include "shell/UnitMain.h"

void TFormMain::ImportTrackFromProject() {}

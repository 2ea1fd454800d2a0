// Commands that the shortcuts fire and that later work fills in.
#include "shell/UnitMain.h"

// Services of the shell that the device layers and the channel set-up fill in.
#include "shell/UnitMain.h"


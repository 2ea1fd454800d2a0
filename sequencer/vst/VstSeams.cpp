// The effect loader's services, until the effect hosts are built.
#include "shell/UnitMain.h"

void TFormMain::ClearVstHostRefs() {}
void TFormMain::BringEffectEditorsForward() {}

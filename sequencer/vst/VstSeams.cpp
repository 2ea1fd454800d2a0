// What the rest of the program asks of the effect loader.
#include "platform/audio/AudioChain.h"
#include "sequencer/vst/UnitVstEff.h"
#include "ui/Led.h"
#include "shell/UnitMain.h"

// The second shut-down pass: the effect leaves the chain, its editor closes and the plug-in is
// unloaded before the audio chain stops; the main window then holds no host.
void TFormMain::ClearVstHostRefs() {
  if (Audio) Audio->effectSlot.SetEffect(nullptr);
  ALVST2EffHost = nullptr;
  for (int n = 1; n <= 20; ++n) ALVst3EffHost[n] = nullptr;
  VstHosts.reset();
  if (LedVST) LedVST->SetActive(false);
}

void TFormMain::BringEffectEditorsForward() {
  if (!VstHosts || !LedVST || !LedVST->Active()) return;
  platform::vst::EffectHost* host = nullptr;
  if (!Vst3)
    host = ALVST2EffHost;
  else if (iVst3Nr >= 2 && iVst3Nr <= 21)
    host = ALVst3EffHost[iVst3Nr - 1];
  if (host && host->EditorAvailable()) host->ShowEditor();
}

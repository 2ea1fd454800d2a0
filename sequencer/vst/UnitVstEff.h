#pragma once
// The effect loader: one VST 2 or VST 3 effect between the main mixer and the equalizer.
//
// The pauses between the steps of taking an effect out and putting the next one in run as
// continuations on the GUI thread's timers, in their order, so that a playing song's step clock
// never waits for them; while one is pending the loader's buttons do nothing.
//
// Threads: GUI thread only.
#include <array>
#include <functional>
#include <memory>

#include "platform/vst/Vst2Host.h"
#include "platform/vst/Vst3Host.h"

// The hosts the main window's references point to: one VST 2 host for every VST 2 load and
// twenty VST 3 hosts, each for one load attempt per run.
struct TVstHosts {
  platform::vst::Vst2Host vst2;
  std::array<std::unique_ptr<platform::vst::Vst3Host>, 20> vst3;
  int pending = 0;  // continuations not yet run
};

// Loads the file named by the open dialog and puts it into the chain.
void OpenVstEffect();
// Takes the effect out of the chain; opens the next file when WillOpenVst is set.
void CloseVstEffect();
// True while a continuation of the loader is pending.
bool VstEffectBusy();
// Runs `next` on the GUI thread once more than `ms` milliseconds have passed, the loader busy
// meanwhile; nothing runs when the hosts were dropped by then.
void AfterMoreThan(int ms, std::function<void()> next);

// Filter and bundle rule of the open dialog.
extern const char kVstDialogFilter[];

#pragma once
// The main window with its keyboard, over a recording MIDI system: output 0 records what is
// sent, inputs 0 and 1 take bytes from the test as a driver would.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/MainBlock.h"
#include "platform/midi/RecordingMidi.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "shell/midi/UnitMidiIn.h"
#include "song/NoteCells.h"
#include "ui/ScriptedDialogService.h"
#include "ui/Timer.h"

class KeyboardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    sys = std::make_shared<platform::midi::RecordingMidiSystem>();
    sys->AddOut({"Recorder"});
    sys->AddIn({"Keys A"});
    sys->AddIn({"Keys B"});
    platform::midi::InstallSystem(sys);
    ReleaseMidiIn();
    if (!FormMain) CreateZentrilloWindows();
    // The window is driven by hand here: the splash must not run the start-up meanwhile.
    FormStart->TimerStart->SetEnabled(false);
    FormMain->OpenMidiOut(0);
    FormMain->InstallMidiInput();
    sys->ClearSent();
  }
  void TearDown() override {
    ReleaseMidiIn();
    FormMain->FMidiOut.store(nullptr);
  }

  std::vector<std::string> Sent() const { return sys->Sent(0); }
  // Lets the queued hand-overs to the GUI thread run.
  static void Deliver() { QCoreApplication::processEvents(); }
  static void MakePending(int cell) { FormMain->Song.Cells.SetColor(cell, song::kYellow); }

  std::shared_ptr<platform::midi::RecordingMidiSystem> sys;
  ui::ScriptedDialogService dialogs;
};

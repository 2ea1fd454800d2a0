#pragma once
// The main window with a recording MIDI output, a stopped one-slot song and every waiting flag
// clear; the continuation steps of Stop are recorded by name.
#include <QStringList>

#include "platform/midi/RecordingMidi.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitStart.h"
#include "shell/midi/UnitMidiOut.h"
#include "tests/sequencer/SequencerFixture.h"
#include "ui/Led.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

class TransportTest : public SequencerTest {
 protected:
  // The window is never shown: the splash would start the program's start-up in the middle of
  // a test and open a real MIDI output.
  static void SetUpTestSuite() {
    SequencerTest::SetUpTestSuite();
    FormStart->TimerStart->SetEnabled(false);
  }
  void SetUp() override {
    SequencerTest::SetUp();
    steps.clear();
    f->Paused = f->AddProgress = f->Recording = f->ClosingRec = false;
    f->PropOKStop = f->WillOpenA = f->WillOpenProj = f->WillCloseProj = f->WillImport = false;
    f->WillCloseApp = f->ProjChange = f->PlayAKar = false;
    f->DlgYes = f->DlgNo = f->DlgCancel = false;
    f->sRecFileName.clear();
    f->sProjName.clear();
    for (int t = 1; t <= 4; ++t) {
      f->SpBtnKeyBrd[t]->SetIsPressed(false);
      f->SpBtnKeyBrd[t]->ImageIndex = 17;
    }
    f->ShowTransportLook(TFormMain::TransportLook::Stopped);
    f->SpBtnPlay->setEnabled(true);  // as at the end of the start-up
    f->TimerChanging->SetEnabled(false);
    f->OnTransportStep = [this](const QString& s) { steps << s; };
  }
  // A recording MIDI system of one output device, which the window opens as its output, as
  // the program opens a device the user chose.
  std::shared_ptr<platform::midi::RecordingMidiSystem> OpenRecordingOutput() {
    auto sys = std::make_shared<platform::midi::RecordingMidiSystem>();
    sys->AddOut({"Recorder"});
    platform::midi::InstallSystem(sys);
    f->FMidiOut.store(nullptr);
    ResetMidiOutDeviceList();
    f->OpenMidiOut(0);
    return sys;
  }
  void TearDown() override {
    f->OnTransportStep = nullptr;
    f->TimerProp->SetEnabled(false);
    f->TimerChanging->SetEnabled(false);
    f->TimerClock->SetEnabled(false);
    f->Paused = false;
    SequencerTest::TearDown();
    f->UpdateBPM();
  }
  // The look of the transport: pressed Play, Pause, Stop, then the LEDs Play, Pause, Stop.
  std::vector<bool> Look() const {
    return {f->SpBtnPlay->IsPressed(), f->SpBtnPause->IsPressed(), f->SpBtnStop->IsPressed(),
            f->ILLedPlay->Active(),    f->ILLedPause->Active(),    f->ILLedStop->Active()};
  }
  static std::vector<bool> Playing() { return {true, false, false, true, false, false}; }
  static std::vector<bool> PausedLook() { return {false, true, false, false, true, false}; }
  static std::vector<bool> Stopped() { return {false, false, true, false, false, true}; }
  // The channels of the all-notes-off messages sent, in their order.
  std::vector<int> AllNotesOffChannels() {
    std::vector<int> channels;
    for (const Bytes& m : out->Sent())
      if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == 123 && m[2] == 0)
        channels.push_back((m[0] & 0x0F) + 1);
    return channels;
  }
  static std::vector<int> Channels1To16() {
    std::vector<int> c;
    for (int ch = 1; ch <= 16; ++ch) c.push_back(ch);
    return c;
  }
  // Clocks whose first event would come long after the test: the song counts as playing
  // while the test runs its ticks itself.
  void SlowClocks() {
    for (TSeqTimer* t :
         {f->TimerBPM, f->TimerChord[1], f->TimerChord[2], f->TimerChord[3], f->TimerChord[4]}) {
      t->SetInterval(60000);
      t->SetResolution(100);
    }
  }
  void PlayingWithoutTicks() {
    SlowClocks();
    f->StartStepClock();
  }

  QStringList steps;
};

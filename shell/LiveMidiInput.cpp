// Live MIDI input: what a MIDI keyboard plays sounds on the output and greys the on-screen keys.
//
// The driver's thread sends the note itself, under FCriticalSection, and hands everything that
// touches controls to the GUI thread as queued calls, in the order the messages arrived. It
// reads FChannel, the two modes and the velocities from atomic copies that the GUI thread
// refreshes (SyncLiveInput), never from the controls.
#include <QMetaObject>
#include <atomic>
#include <exception>
#include <mutex>

#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "shell/midi/UnitMidiIn.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

struct TLiveMidiState {
  std::mutex FCriticalSection;
  std::atomic<uint8_t> channel{1};
  std::atomic<bool> channelSelect{false};
  std::atomic<bool> velocity{false};
  std::atomic<uint8_t> trackVol[4] = {126, 126, 126, 126};  // tracks 1 to 4
  std::atomic<uint8_t> ch10Vol{126};                        // low 8 bits of ch10Volume
};

void TFormMain::SyncLiveInput() {
  TLiveMidiState* s = LiveMidi.get();
  if (!s) return;
  s->channel.store(FChannel, std::memory_order_relaxed);
  s->channelSelect.store(BtnChSelect && BtnChSelect->Tag == 1, std::memory_order_relaxed);
  s->velocity.store(BtnVelocity && BtnVelocity->Tag == 1, std::memory_order_relaxed);
  for (int t = 1; t <= 4; ++t) s->trackVol[t - 1].store(TrVol[t], std::memory_order_relaxed);
  s->ch10Vol.store(static_cast<uint8_t>(Song.Settings.ch10Volume & 0xFF),
                   std::memory_order_relaxed);
}

void TFormMain::InstallMidiInput() {
  if (!PanelKeys) CreateKeyboardControls();
  if (!LiveMidi) LiveMidi = std::make_shared<TLiveMidiState>();
  SyncLiveInput();
  SetKeyHints();
  try {
    GetMidiIn().OnMidiData = [this](int device, uint8_t status, uint8_t data1, uint8_t data2) {
      DoMidiInData(device, status, data1, data2);
    };
  } catch (const std::exception&) {
    // No input layer on this machine: the program plays without MIDI keyboards.
  }
}

void TFormMain::PitchFromMidiIn(uint8_t, uint8_t data2) {
  const double value = 8192 - data2 * 128;
  QMetaObject::invokeMethod(
      this, [this, value] { ui::Guard([&] { TrackBarMPitch->SetValue(value); }); },
      Qt::QueuedConnection);
}

void TFormMain::ModulationFromMidiIn(uint8_t, uint8_t data2) {
  const double value = -(data2 * 128);
  QMetaObject::invokeMethod(
      this, [this, value] { ui::Guard([&] { TrackBarMMod->SetValue(value); }); },
      Qt::QueuedConnection);
}

void TFormMain::DoMidiInData(int, uint8_t aStatus, uint8_t aData1, uint8_t aData2) {
  // Sense and clock arrive many times a second: they are dropped before the lock.
  if (aStatus == 0xFE || aStatus == 0xF8) return;
  if (WillCloseApp || ClosingRec) return;
  TLiveMidiState* state = LiveMidi.get();
  if (!state) return;
  const std::lock_guard lock(state->FCriticalSection);
  try {
    if (aStatus >= 0xE0 && aStatus <= 0xEF) {
      PitchFromMidiIn(aData1, aData2);
      return;
    }
    if (aStatus >= 0xB0 && aStatus <= 0xBF) {
      ModulationFromMidiIn(aData1, aData2);
      return;
    }
    if (aStatus < 0x80 || aStatus > 0x9F) return;

    const int c = (aStatus & 0x0F) + 1;
    const auto channel =
        static_cast<TMIDIChannel>(state->channelSelect.load(std::memory_order_relaxed)
                                      ? c
                                      : state->channel.load(std::memory_order_relaxed));
    uint8_t velocity = 126;
    if (state->velocity.load(std::memory_order_relaxed))
      velocity = aData2;
    else if (c <= 4)
      velocity = state->trackVol[c - 1].load(std::memory_order_relaxed);
    else if (c == 10)
      velocity = state->ch10Vol.load(std::memory_order_relaxed);

    const auto out = MidiOut();
    if (!out) return;
    const bool on = (aStatus & 0xF0) == 0x90 && aData2 > 0;
    if (on)
      out->SendNoteOn(channel, aData1, velocity);
    else
      out->SendNoteOff(channel, aData1, 0);
    // The call carries its own note: a later message cannot change what this key operation
    // and the note entry it starts work on.
    QMetaObject::invokeMethod(
        this,
        [this, note = aData1, on] {
          ui::Guard([&] {
            NoteNr = note;
            if (on)
              MarkKey();
            else
              UnmarkKey();
          });
        },
        Qt::QueuedConnection);
  } catch (...) {
    // A device error drops this message; it never leaves the driver's callback.
  }
}

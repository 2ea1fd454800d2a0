// Chord strumming: each event of a track's chord timer sends one stage of the chord.
//
// Runs on the chord timer's own thread. The running note dP[track] is shared with the step,
// which writes it on the GUI thread before it enables the timer; the key highlights go back
// to the GUI thread one by one, each with its own note, in stage order.
#include <QMetaObject>
#include <atomic>

#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/SpeedButton.h"

void TFormMain::TimerChord1Timer(int track) {
  TSeqTimer& timer = *TimerChord[track];
  std::atomic<uint8_t>& note = dP[track];
  const auto ch = static_cast<TMIDIChannel>(track);
  const uint8_t vel = TrVol[track].load(std::memory_order_relaxed);
  const uint8_t low = AddLow[track].load(std::memory_order_relaxed);
  const uint8_t high = AddHigh[track].load(std::memory_order_relaxed);
  const int stage = timer.Tag;
  const bool down = track == 3 && Tr3AltChord.load();
  const bool four = PanelBtnChordTag[track].load() == 2;
  auto out = MidiOut();
  // Keys outside 0..127 from the 8-bit chord arithmetic are dropped by the MIDI layer.
  auto send = [&](uint8_t key) {
    if (out) out->SendNoteOn(ch, key, vel);
    QMetaObject::invokeMethod(
        this, [this, track, key] { HighlightChordKey(track, key); }, Qt::QueuedConnection);
  };
  auto step = [&](int delta) {
    const auto k = static_cast<uint8_t>(note.load() + delta);
    note.store(k);
    send(k);
  };

  if (!down) {
    switch (stage) {
      case 0: {
        if (out) out->SwitchAllNotesOff(ch);
        const uint8_t root = note.load();
        send(static_cast<uint8_t>(root - 12));
        send(root);
        break;
      }
      case 1:
        step(low);
        break;
      case 2:
        step(high);
        break;
      case 3:
        if (four) step(3);
        break;
      default:
        break;
    }
  } else {
    switch (stage) {
      case 0: {
        if (out) out->SwitchAllNotesOff(ch);
        const auto top = static_cast<uint8_t>(note.load() + low + high + (four ? 3 : 0));
        note.store(top);
        send(top);
        break;
      }
      case 1:
        step(four ? -3 : -high);
        break;
      case 2:
        step(four ? -high : -low);
        break;
      case 3:
        if (four) step(-low);
        break;
      default:
        break;
    }
  }

  const int size = PanelBtnChordTag[track].load() == 2 ? 4 : 3;
  const int next = stage + 1;
  timer.Tag = next;
  if (next >= size) {
    // Disabled first: a step that enables the timer meanwhile starts a new chord at stage 0.
    timer.SetEnabled(false);
    if (down) Tr3AltChord.store(false);
    timer.Tag = 0;
  }
}

void TFormMain::HighlightChordKey(int track, uint8_t note) {
  if (!SpBtnTrack[track] || !SpBtnTrack[track]->IsPressed()) return;
  ShownKey = note;
  HighlightKey();
}

// Track voices: one step of one track turned into sound, and the silencing of tracks.
// No voice sends a note-off: a melodic note lasts until its track's next note or rest, a drum
// note until every channel is switched off.
#include <QThread>
#include <atomic>

#include "sequencer/SeqTimer.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/SpeedButton.h"

namespace {

uint8_t Load(const std::atomic<uint8_t>& v) {
  return v.load(std::memory_order_relaxed);
}

bool TrackShown(const TFormMain& f, int track) {
  return f.SpBtnTrack[track] && f.SpBtnTrack[track]->IsPressed();
}

}  // namespace

void TFormMain::PlayTrackStep(int track) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (SeqStop) return;
  SoundTrackStep(track, Chord[track], Song.Settings.melodic[track].key == 0);
  ShowTrackStep(track, Chord[track]);
}

void TFormMain::SoundTrackStep(int track, bool chord, bool major) {
  if (chord) {
    AddLow[track] = major ? 4 : 3;
    AddHigh[track] = major ? 3 : 4;
    TimerChord[track]->SetEnabled(true);
    return;
  }
  if (auto out = MidiOut()) {
    out->SwitchAllNotesOff(static_cast<TMIDIChannel>(track));
    out->SendNoteOn(static_cast<TMIDIChannel>(track), Load(dP[track]), TrVol[track]);
  }
}

void TFormMain::ShowTrackStep(int track, bool chord) {
  if (!TrackShown(*this, track)) return;
  ResetKeys();
  if (chord) return;
  ShownKey = Load(dP[track]);
  HighlightKey();
}

void TFormMain::SilenceTrack(int track) {
  if (auto out = MidiOut()) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(track));
}

void TFormMain::StopTrack(int track) {
  SilenceTrack(track);
  ResetKeys();
}

void TFormMain::NotesOffCh1to4() {
  if (auto out = MidiOut())
    for (TMIDIChannel ch = 1; ch <= 4; ++ch) out->SwitchAllNotesOff(ch);
  ResetKeys();
}

void TFormMain::SendDrumNote(int track) {
  if (auto out = MidiOut()) out->SendNoteOn(10, dP[track], TrVol[track]);
}

void TFormMain::HighlightKey() {
  if (ShownKey >= 24 && ShownKey <= 96 && Keys[ShownKey]) Keys[ShownKey]->SetColor(kKeyGrey);
}

void TFormMain::StopAllSound() {
  if (auto out = MidiOut())
    for (TMIDIChannel ch = 1; ch <= 16; ++ch) out->SwitchAllNotesOff(ch);
  SilenceWaveChain(9);
  SilenceWaveChain(10);
}

// The player's part of the window's start-up, of "Reset settings" and of moving the play
// position while stopped.
#include "common/WaveTimer.h"
#include "ui/TrackBar.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/playback/MidiFile3.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

void TFormMain::CreatePlayer() {
  if (bMidiPlayerReady) return;
  // Without a player the window shows the song and its commands leave playing alone.
  try {
    MidiPlayer = std::make_unique<player::TMidiPlayer3>();
    MidiPlayer->ResetDevice(player::GM);
    MidiPlayer->SetInhibitProgChange(FormInstruments ? FormInstruments->InhibitProgChange() : true);
    MidiPlayer->SkipExclusiveMsg(true);
    MidiFile2 = std::make_unique<playback::TMidiFile3>();
    MidiPlayer->SetMidiFile(MidiFile2.get());
    bMidiPlayerReady = true;
  } catch (const std::exception&) {
  }
}

void TFormMain::ResetPlayerBars() {
  TbVolume->SetValue(-102);
  TbSpeed->SetRange(-150, -50);
  TbSpeed->SetValue(-100);
}

bool TFormMain::SetPlayPosition(int TickVal, bool /*AutoScroll*/, bool /*ScrollGradually*/) {
  if (!MidiPlayer || MidiPlayer->Playing() || !MidiPlayer->ReadyToPlay()) return false;
  for (int t = 0; t < MidiFile2->TrackCount(); ++t) MidiFile2->GetTrack(t)->SetEndOfTrack(false);
  bPaused = true;
  MidiPlayer->SetCurrentPos(uint32_t(std::max(TickVal, 0)));
  return true;
}

}  // namespace clefwarden

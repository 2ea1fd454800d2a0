// Solo and mute of the audio file (item 0) and the twelve tracks. The tracks' solo and mute are
// the song's; the audio file's are its buttons' images (Solo 10 off, 9 on; Mute 11 sounding, 12
// muted). Only levels change, and the volumes of the melodic channels with them; a new level is
// heard from the next note or audio block on.
#include <algorithm>

#include "platform/core/Numbers.h"
#include "sequencer/SoloMuteImages.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

namespace {

ui::TSpeedButton* SoloButton(TFormMain& f, int item) {
  return item == 0 ? f.SpBtnSoloA : f.SpBtnSolo[item];
}
ui::TSpeedButton* MuteButton(TFormMain& f, int item) {
  return item == 0 ? f.SpBtnMuteA : f.SpBtnMute[item];
}

// The state goes into the song (a track) and the button shows it.
void Show(ui::TSpeedButton* b, bool on, int onImage, int offImage) {
  b->ImageIndex = on ? onImage : offImage;
  b->SetIsPressed(on);
}
void SetSolo(TFormMain& f, int item, bool on) {
  if (item > 0) f.Song.Settings.TrackSolo(item) = on;
  Show(SoloButton(f, item), on, kSoloOnImage, kSoloOffImage);
}
void SetMute(TFormMain& f, int item, bool on) {
  if (item > 0) f.Song.Settings.TrackMute(item) = on;
  Show(MuteButton(f, item), on, kMuteOnImage, kMuteOffImage);
}

void SilenceItem(TFormMain& f, int track) {
  f.SetTrackVelocity(track, 0);
  if (track == 9 || track == 10) f.SetWaveTrackLevel(track, 0.0);
}

}  // namespace

void TFormMain::SpBtnSoloAClick(QObject* Sender) {
  const int n = static_cast<ui::TSpeedButton*>(Sender)->Tag;
  if (n < 0 || n > 12) return;
  WriteUndoProj = false;
  SetMute(*this, n, false);
  SetSolo(*this, n, !ItemSoloed(n));
  MuteNr = static_cast<uint8_t>(n);
  ApplyMute();
  Solonr = static_cast<uint8_t>(n);
  ApplySolo();
  // A soloed melodic track becomes the selected track.
  if (n >= 1 && n <= 4 && SpBtnTrack[n]) SpBtnTrack[n]->Click();
  EditSignal();
}

void TFormMain::SpBtnMuteAClick(QObject* Sender) {
  const int n = static_cast<ui::TSpeedButton*>(Sender)->Tag;
  if (n < 0 || n > 12) return;
  WriteUndoProj = false;
  SetSolo(*this, n, false);
  SetMute(*this, n, !ItemMuted(n));
  Solonr = static_cast<uint8_t>(n);
  ApplySolo();
  MuteNr = static_cast<uint8_t>(n);
  ApplyMute();
  EditSignal();
}

void TFormMain::ApplyMute() {
  const int m = MuteNr;
  if (m > 12) return;
  const bool muted = ItemMuted(m);
  if (m == 0) {
    // AVol keeps its value, so that unmuting can bring it back.
    if (muted)
      SetAudioFileLevel(0.0);
    else
      TrackBarAVolChange(TrackBarAVol);
  } else if (muted) {
    SilenceItem(*this, m);
    if (m <= 4) SendChannelVolume(m);
  } else {
    TrackBarAVolChange(TrackBarVol[m]);
  }
}

void TFormMain::ApplySolo() {
  const int s = Solonr;
  if (s > 12) return;
  if (!ItemSoloed(s)) {
    ApplyLevels();
    return;
  }
  if (s == 0) {
    AVol = (10000 - TrackBarAVol->Value()) * 0.0001;
    SetAudioFileLevel(AVol);
  } else {
    AVol = 0;
    SetAudioFileLevel(0.0);
    SetSolo(*this, 0, false);
  }
  for (int u = 1; u <= 12; ++u) {
    if (u == s) {
      // The soloed track sounds at its slider's level whatever the other buttons show.
      SetTrackVelocity(u, static_cast<uint8_t>(Song.Settings.trackVolume[u]));
      if (u == 9 || u == 10) SetWaveTrackLevel(u, std::min(TrVol[u] / 100.0, 1.0));
    } else {
      SilenceItem(*this, u);
      SetSolo(*this, u, false);
    }
  }
  // Now that only one solo is on, the melodic channels follow their tracks.
  for (int t = 1; t <= 4; ++t) SendChannelVolume(t);
}

void TFormMain::ShowSoloAndMute(bool audioSolo, bool audioMute) {
  song::TSettings& song = Song.Settings;
  auto muted = [&](int item) { return item == 0 ? audioMute : song.TrackMute(item); };
  int soloed = -1;
  for (int item = 0; item <= 12; ++item)
    if (!muted(item) && (item == 0 ? audioSolo : song.TrackSolo(item))) soloed = item;
  for (int item = 0; item <= 12; ++item) {
    if (!SoloButton(*this, item) || !MuteButton(*this, item)) continue;
    SetSolo(*this, item, item == soloed);
    SetMute(*this, item, muted(item));
  }
  ApplyLevels();
}

void TFormMain::ApplyLevels() {
  if (TrackBarAVol) TrackBarAVolChange(TrackBarAVol);
  for (int t = 1; t <= 12; ++t)
    if (TrackBarVol[t]) TrackBarAVolChange(TrackBarVol[t]);
}

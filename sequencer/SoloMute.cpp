// Solo and mute of the audio file (item 0) and the twelve tracks. A button's state is its
// image: Solo 10 off, 9 on; Mute 11 sounding, 12 muted. Only levels change, and the volumes of
// the melodic channels with them; a new level is heard from the next note or audio block on.
#include <algorithm>
#include <atomic>

#include "platform/core/Numbers.h"
#include "sequencer/SoloMuteImages.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

namespace {

// The image is the state; the look follows it.
void SetImage(ui::TSpeedButton* b, int image) {
  b->ImageIndex = image;
  const bool on = image == kSoloOnImage || image == kMuteOnImage;
  b->SetIsPressed(on);
}

ui::TSpeedButton* SoloButton(TFormMain& f, int item) {
  return item == 0 ? f.SpBtnSoloA : f.SpBtnSolo[item];
}
ui::TSpeedButton* MuteButton(TFormMain& f, int item) {
  return item == 0 ? f.SpBtnMuteA : f.SpBtnMute[item];
}

// The chord timers read the levels on their own threads.
void SetLevel(TFormMain& f, int track, uint8_t level) {
  f.TrVol[track].store(level, std::memory_order_relaxed);
}

void SilenceItem(TFormMain& f, int track) {
  SetLevel(f, track, 0);
  if (track == 9 || track == 10) f.SetWaveTrackLevel(track, 0.0);
}

}  // namespace

void TFormMain::SpBtnSoloAClick(QObject* Sender) {
  const int n = static_cast<ui::TSpeedButton*>(Sender)->Tag;
  if (n < 0 || n > 12) return;
  WriteUndoProj = false;
  SetImage(MuteButton(*this, n), kMuteOffImage);
  ui::TSpeedButton* solo = SoloButton(*this, n);
  SetImage(solo, solo->ImageIndex == kSoloOffImage ? kSoloOnImage : kSoloOffImage);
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
  SetImage(SoloButton(*this, n), kSoloOffImage);
  ui::TSpeedButton* mute = MuteButton(*this, n);
  SetImage(mute, mute->ImageIndex == kMuteOffImage ? kMuteOnImage : kMuteOffImage);
  Solonr = static_cast<uint8_t>(n);
  ApplySolo();
  MuteNr = static_cast<uint8_t>(n);
  ApplyMute();
  EditSignal();
}

void TFormMain::ApplyMute() {
  const int m = MuteNr;
  if (m > 12) return;
  const bool muted = MuteButton(*this, m)->ImageIndex == kMuteOnImage;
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
  if (SoloButton(*this, s)->ImageIndex != kSoloOnImage) {
    TrackBarAVolChange(TrackBarAVol);
    for (int t = 1; t <= 12; ++t) TrackBarAVolChange(TrackBarVol[t]);
    return;
  }
  if (s == 0) {
    AVol = (10000 - TrackBarAVol->Value()) * 0.0001;
    SetAudioFileLevel(AVol);
  } else {
    AVol = 0;
    SetAudioFileLevel(0.0);
    SetImage(SpBtnSoloA, kSoloOffImage);
  }
  for (int u = 1; u <= 12; ++u) {
    if (u == s) {
      // The soloed track sounds at its slider's level whatever the other buttons show.
      SetLevel(*this, u, static_cast<uint8_t>(platform::Round(TrackBarVol[u]->Value())));
      if (u == 9 || u == 10) SetWaveTrackLevel(u, std::min(TrVol[u] / 100.0, 1.0));
    } else {
      SilenceItem(*this, u);
      SetImage(SpBtnSolo[u], kSoloOffImage);
    }
  }
  // Now that only one solo is on, the melodic channels follow their tracks.
  for (int t = 1; t <= 4; ++t) SendChannelVolume(t);
}

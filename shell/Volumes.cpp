// The volume sliders of the audio file, the tracks and the recording.
#include <algorithm>

#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

// The audio file's solo and mute are its buttons' images: Solo 10 off, Mute 11 sounding.
bool TFormMain::ItemSoloed(int item) const {
  if (item == 0) return SpBtnSoloA && SpBtnSoloA->ImageIndex != 10;
  return Song.Settings.TrackSolo(item);
}

bool TFormMain::ItemMuted(int item) const {
  if (item == 0) return SpBtnMuteA && SpBtnMuteA->ImageIndex != 11;
  return Song.Settings.TrackMute(item);
}

bool TFormMain::TrackSilenced(int track) const {
  if (ItemMuted(track) || ItemSoloed(0)) return true;
  for (int u = 1; u <= 12; ++u)
    if (u != track && ItemSoloed(u)) return true;
  return false;
}

void TFormMain::SetTrackVelocity(int track, uint8_t velocity) {
  TrVol[track].store(velocity, std::memory_order_relaxed);
  if (track <= 4) Song.Settings.trackVelocity[track] = velocity;
}

int TFormMain::TrackLevel(int track) const {
  return TrackSilenced(track) ? 0 : static_cast<int>(Song.Settings.trackVolume[track]);
}

int TFormMain::ChannelVolume(int ch) const {
  if (ch >= 1 && ch <= 4) return TrackLevel(ch);
  if (ch == 10) return Song.Settings.ch10Volume;
  return -1;
}

void TFormMain::SendChannelVolume(int ch) {
  const int v = ChannelVolume(ch);
  if (v < 0) return;
  if (auto out = MidiOut())
    out->SendChannelVolumeChange(static_cast<TMIDIChannel>(ch), static_cast<TMIDIDataByte>(v));
}

void TFormMain::TrackBarAVolChange(QObject* Sender) {
  WriteUndoProj = false;
  auto* bar = static_cast<ui::TTrackBar*>(Sender);
  const int tag = bar->Tag;
  if (tag == 0) {
    bool anyTrackSolo = false;
    for (int t = 1; t <= 12; ++t) anyTrackSolo |= ItemSoloed(t);
    AVol = !ItemMuted(0) && !anyTrackSolo ? (10000 - bar->Value()) * 0.0001 : 0.0;
    SetAudioFileLevel(AVol);
    bar->setToolTip(QString::number(platform::Round(100 - bar->Value() / 100)));
  } else if (tag >= 1 && tag <= 12) {
    // A silenced track's bar keeps the user's level; the device gets 0.
    Song.Settings.trackVolume[tag] = platform::Round(bar->Value());
    SetTrackVelocity(tag, static_cast<uint8_t>(TrackLevel(tag)));
    if (tag == 9 || tag == 10) SetWaveTrackLevel(tag, std::min(TrVol[tag] / 100.0, 1.0));
    if (tag <= 4) {
      if (FChannel == tag) {
        if (!TrackSilenced(tag)) SelChVol = TrVol[tag];
        // The master bar shows the selected track's bar, also while the track is silent.
        TrackBarMVol->SetValue(-platform::Round(bar->Value()));
      }
      SendChannelVolume(tag);
    }
    bar->setToolTip(QString::number(platform::Round(bar->Value() / 1.26)));
  } else {
    return;
  }
  WriteUndoProj = true;
  if (WillOpenProj) return;
  TimerChanging->SetEnabled(!LoadUndoProj && !ClosingProj && !LoadBeat);
  TimerChanging->Tag = 0;
}

void TFormMain::TrackBarAVolKeyDown(QObject* Sender, int key) {
  auto* bar = static_cast<ui::TTrackBar*>(Sender);
  if (bar->Tag == 0) {
    if (key == Qt::Key_Up) bar->SetValue(bar->Value() - 200);
    if (key == Qt::Key_Down) bar->SetValue(bar->Value() + 200);
  } else if (bar->Tag >= 1 && bar->Tag <= 12) {
    if (key == Qt::Key_Left) bar->SetValue(bar->Value() - 2);
    if (key == Qt::Key_Right) bar->SetValue(bar->Value() + 2);
  }
}

void TFormMain::TrackBarRecVolChange(QObject*) {
  WriteUndoProj = false;
  SetRecordLevel((10000 - TrackBarRecVol->Value()) * 0.0001);
  TrackBarRecVol->setToolTip(QString::number(platform::Round(100 - TrackBarRecVol->Value() / 100)));
  WriteUndoProj = true;
  if (WillOpenProj) return;
  TimerChanging->SetEnabled(!LoadUndoProj && !ClosingProj);
  TimerChanging->Tag = 0;
}

void TFormMain::TrackBarRecVolKeyDown(QObject*, int key) {
  if (key == Qt::Key_Up) TrackBarRecVol->SetValue(TrackBarRecVol->Value() - 200);
  if (key == Qt::Key_Down) TrackBarRecVol->SetValue(TrackBarRecVol->Value() + 200);
}

void TFormMain::RunVolumeHandlers() {
  TrackBarAVolChange(TrackBarAVol);
  TrackBarRecVolChange(TrackBarRecVol);
  for (int t = 2; t <= 12; ++t) TrackBarAVolChange(TrackBarVol[t]);
  TrackBarAVolChange(TrackBarVol[1]);
}

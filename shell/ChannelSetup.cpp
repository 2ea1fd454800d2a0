// Channel set-up, the master MIDI sliders and the notes-off button.
#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace {

bool HasOwnValues(int ch) {
  return (ch >= 1 && ch <= 4) || ch == 10;
}

int RoundOf(const ui::TTrackBar* bar) {
  return static_cast<int>(platform::Round(bar->Value()));
}

}  // namespace

// The channel becomes the selected one and the master sliders show its stored values, with or
// without a device; an open device gets the channel's fresh state.
void TFormMain::DoChChange() {
  const int n = SpinBoxCh->RoundedValue();
  if (n < 1 || n > 16) return;
  const auto out = MidiOut();
  FChannel = static_cast<uint8_t>(n);
  if (out) out->ResetAllControllers(FChannel);
  if (HasOwnValues(n)) {
    const bool melodic = n <= 4;
    const int program = melodic ? CBoxInstrTr[n]->ItemIndex() : iChInstr[10];
    CBoxMInstr->SetItemIndex(program);
    if (melodic) {
      iChInstr[n] = static_cast<uint8_t>(CBoxMInstr->ItemIndex());
      KeepSongPrograms();
    }
    if (out) out->SendProgramChange(FChannel, static_cast<TMIDIDataByte>(program));
    TrackBarMPitch->SetValue(0);
    if (out) out->SendPitchWheelChange(FChannel, 8192);
    const song::TSettings& mix = Song.Settings;
    TrackBarMMod->SetValue(-mix.ChannelModulation(n));
    if (out)
      out->SendModulationWheelChangeHR(FChannel,
                                       static_cast<TMIDIDataWord>(mix.ChannelModulation(n)));
    TrackBarMBal->SetValue(mix.ChannelPan(n));
    if (out) out->SendPanChange(FChannel, static_cast<TMIDIDataByte>(mix.ChannelPan(n) & 0xFF));
    // The master bar shows what the user set; the device gets what the channel sounds at,
    // whether or not the bar moved.
    TrackBarMVol->SetValue(-(melodic ? int(mix.trackVolume[n]) : int{mix.ch10Volume}));
    SendChannelVolume(n);
  } else {
    CBoxMInstr->SetItemIndex(0);
    if (out) {
      out->SendProgramChange(FChannel, 0);
      out->SendPitchWheelChange(FChannel, 8192);
      out->SendModulationWheelChangeHR(FChannel, 0);
      out->SendPanChange(FChannel, 63);
    }
  }
  if (out)
    for (int ch = 1; ch <= 16; ++ch) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(ch));
  SyncLiveInput();
}

void TFormMain::TrackBarMPitchChange(QObject*) {
  const int p = std::min(8192 - RoundOf(TrackBarMPitch), 16383);
  if (auto out = MidiOut()) out->SendPitchWheelChange(FChannel, static_cast<TMIDIDataWord>(p));
  ApplyChangedRule();
}

void TFormMain::TrackBarMModChange(QObject*) {
  WriteUndoProj = false;
  const int v = -RoundOf(TrackBarMMod);
  if (HasOwnValues(FChannel)) Song.Settings.ChannelModulation(FChannel) = static_cast<int16_t>(v);
  if (auto out = MidiOut())
    out->SendModulationWheelChangeHR(FChannel, static_cast<TMIDIDataWord>(v));
  TrackBarMMod->setToolTip(QString::number(-platform::Round(TrackBarMMod->Value() / 162)));
  EditSignal();
}

void TFormMain::TrackBarMBalChange(QObject*) {
  WriteUndoProj = false;
  const int v = RoundOf(TrackBarMBal);
  if (HasOwnValues(FChannel)) Song.Settings.ChannelPan(FChannel) = static_cast<int16_t>(v);
  if (auto out = MidiOut()) out->SendPanChange(FChannel, static_cast<TMIDIDataByte>(v));
  TrackBarMBal->setToolTip(QString::number(platform::Round(TrackBarMBal->Value() / 1.26) - 50));
  EditSignal(EditSignalKind::OffWhileClosing);
}

void TFormMain::TrackBarMVolChange(QObject*) {
  WriteUndoProj = false;
  const int v = -RoundOf(TrackBarMVol);
  if (FChannel >= 1 && FChannel <= 4) {
    // The selected track's own bar: its handler sets the track's level from mute and solo and
    // sends the channel's volume.
    ui::TTrackBar* bar = TrackBarVol[FChannel];
    if (RoundOf(bar) != v) bar->SetValue(v);
  } else {
    if (FChannel == 10) Song.Settings.ch10Volume = static_cast<int16_t>(v);
    if (auto out = MidiOut()) out->SendChannelVolumeChange(FChannel, static_cast<TMIDIDataByte>(v));
  }
  TrackBarMVol->setToolTip(QString::number(-platform::Round(TrackBarMVol->Value() / 1.26)));
  EditSignal();
}

namespace {

// Up or Right held moves by `up`, Down or Left by `down`.
void StepByArrow(ui::TTrackBar* bar, int key, double up, double down) {
  if (key == Qt::Key_Up || key == Qt::Key_Right) bar->SetValue(bar->Value() + up);
  if (key == Qt::Key_Down || key == Qt::Key_Left) bar->SetValue(bar->Value() + down);
}

}  // namespace

void TFormMain::TrackBarMPitchKeyDown(QObject*, int key) {
  StepByArrow(TrackBarMPitch, key, -200, 200);
}
void TFormMain::TrackBarMModKeyDown(QObject*, int key) {
  StepByArrow(TrackBarMMod, key, -200, 200);
}
void TFormMain::TrackBarMBalKeyDown(QObject*, int key) {
  StepByArrow(TrackBarMBal, key, 2, -2);
}

void TFormMain::TrackBarMPitchClick(QObject*) {
  CenterMPitch();
}
void TFormMain::CenterMPitch() {
  TrackBarMPitch->SetValue(0);
}

void TFormMain::BtnNotesOffClick(QObject*) {
  if (auto out = MidiOut())
    for (int ch = 1; ch <= 16; ++ch) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(ch));
  ResetKeys();
}

// Channel-select and velocity modes: how notes from an external MIDI keyboard are played.
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"

namespace {

constexpr int kImageOn = 34;
constexpr int kImageOff = 33;

}  // namespace

// With channel select on, the song keeps the programs that apply again once it is off.
void TFormMain::KeepSongPrograms() {
  const bool on = BtnChSelect && BtnChSelect->Tag == 1;
  for (int c = 1; c <= 16; ++c)
    Song.Settings.programs[c] = on ? (c <= 4 ? iSantChInstr[c] : 0) : iChInstr[c];
}

void TFormMain::BtnChSelectClick(QObject*) {
  BtnChSelect->Tag = BtnChSelect->Tag == 0 ? 1 : 0;
  EnableBtns();
}

void TFormMain::EnableBtns() {
  WriteUndoProj = false;
  const bool on = BtnChSelect->Tag == 1;
  QList<QWidget*> controls;
  for (int t = 1; t <= 4; ++t) controls << SpBtnTrack[t] << CBoxInstrTr[t];
  controls << BtnCh10;
  if (FormProp) controls << FormProp->SpinBoxCh << FormProp->CBoxGroup << FormProp->CBoxMInstr;
  for (QWidget* w : controls)
    if (w) w->setEnabled(!on);
  // The copies live input reads follow the mode at once, before any program change goes out.
  SyncLiveInput();

  const auto out = MidiOut();
  if (on) {
    BtnChSelect->ImageIndex = kImageOn;
    for (int t = 1; t <= 4; ++t) iSantChInstr[t] = iChInstr[t];
    if (out)
      for (int ch = 1; ch <= 16; ++ch) out->SendProgramChange(static_cast<TMIDIChannel>(ch), 0);
  } else {
    BtnChSelect->ImageIndex = kImageOff;
    for (int t = 1; t <= 4; ++t) iChInstr[t] = iSantChInstr[t];
    for (int ch = 5; ch <= 16; ++ch) iChInstr[ch] = 0;
    for (int n = 16; n >= 1; --n) {
      SpinBoxCh->SetValue(n);
      DoChChange();
    }
    SyncLiveInput();
    ShowTrackButtonPressed(1);
    if (SpBtnTrack[1]) SpBtnTrack[1]->SetIsPressed(true);
  }
  KeepSongPrograms();
  EditSignal();
}

void TFormMain::BtnVelocityClick(QObject*) {
  BtnVelocity->Tag = BtnVelocity->Tag == 0 ? 1 : 0;
  Velocity();
}

void TFormMain::Velocity() {
  WriteUndoProj = false;
  BtnVelocity->ImageIndex = BtnVelocity->Tag == 1 ? kImageOn : kImageOff;
  SyncLiveInput();
  EditSignal();
}

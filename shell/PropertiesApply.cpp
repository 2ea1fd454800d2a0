// Confirming the properties dialog and carrying its choices over, one device per tick.
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"

void TFormMain::PropertiesOK() {
  if (auto out = MidiOut())
    for (int ch = 1; ch <= 16; ++ch) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(ch));
  ResetKeys();
  DeselectSlots();
  ResetStepLights();
  if (IsPlaying()) {
    PropPlaying = true;
    PropOKStop = true;
    SpBtnStopClick(SpBtnStop);
    return;
  }
  TimerProp->SetEnabled(true);
}

namespace {

// The dialog's selection into the main window's twin: its change handler runs once either way.
void TakeSelection(TFormMain* form, ui::TComboBox* twin, const ui::TComboBox* chosen,
                   void (TFormMain::*change)(QObject*)) {
  if (twin->ItemIndex() == chosen->ItemIndex())
    (form->*change)(twin);
  else
    twin->SetItemIndex(chosen->ItemIndex());
}

}  // namespace

void TFormMain::TimerPropTimer(QObject*) {
  const int stage = ++TimerProp->Tag;
  switch (stage) {
    case 1:
      TakeSelection(this, CBoxMOut, FormProp->CBoxMOut, &TFormMain::CBoxMOutChange);
      for (int t = 1; t <= 4; ++t) CBoxInstrTr[t]->SetItemIndex(iChInstr[t]);
      SelectPercussionChannel();
      for (int n = 4; n >= 1; --n) {
        SpinBoxCh->SetValue(n);
        DoChChange();
      }
      ShowTrackButtonPressed(1);
      break;
    case 2:
      for (int k = 1; k <= 20; ++k) {
        const ui::TCheckBox* chosen = FormProp->CheckBoxMIn[k];
        CheckBoxMIn[k]->setVisible(true);
        if (!chosen->text().isEmpty()) {
          CheckBoxMIn[k]->setText(chosen->text());
          CheckBoxMIn[k]->SetIsChecked(chosen->IsChecked());
        } else {
          CheckBoxMIn[k]->setVisible(false);
          CheckBoxMIn[k]->setText(QString());
        }
      }
      SetMidiInDevices();
      break;
    case 3:
      TakeSelection(this, CBoxPlay, FormProp->CBoxPlay, &TFormMain::CBoxPlayChange);
      break;
    case 4:
      TakeSelection(this, CBoxRec, FormProp->CBoxRec, &TFormMain::CBoxRecChange);
      break;
    case 5:
      TakeSelection(this, CBoxSRate, FormProp->CBoxSRate, &TFormMain::CBoxSRateChange);
      break;
    case 6:
      TakeSelection(this, CBoxBits, FormProp->CBoxBits, &TFormMain::CBoxBitsChange);
      break;
    default:
      // The stage counter is reset first, so a failing write cannot leave the timer running.
      TimerProp->Tag = 0;
      TimerProp->SetEnabled(false);
      WritePropFile();
      break;
  }
}

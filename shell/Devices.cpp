// Device and recording format selection: the hidden twins' change handlers.
#include <QFile>

#include "common/SystemRoutines.h"
#include "shell/Messages.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMidiIn.h"
#include "shell/midi/UnitMidiOut.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/Timer.h"

void TFormMain::CBoxMOutChange(QObject*) {
  if (CBoxMOut->ItemIndex() < 0) {
    ScaledLayout1->setEnabled(false);
    ui::Dialogs().ShowMessage(shell_messages::kNoMidiOut);
    EndThisProgram(this);
    return;
  }
  OpenMidiOut(CBoxMOut->ItemIndex());
}

void TFormMain::OpenMidiOut(int device) {
  // The new reference is taken before the old one goes: releasing the last reference to the
  // old device switches off what it left sounding and closes it.
  std::shared_ptr<IXKMIDIOut> out = GetMidiOutDevice(static_cast<uint32_t>(device));
  FMidiOut.store(out);
  if (device == 0) ConnectSynthToOutput();
  for (int ch = 1; ch <= 16; ++ch) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(ch));
}

void TFormMain::SetMidiInDevices() {
  TMidiIn& in = GetMidiIn();
  if (in.Devices().isEmpty()) return;
  // A device that fails to open does not keep the others from being set.
  SetMidiInStates(
      in, [this](int i) { return CheckBoxMIn[i + 1]->IsChecked(); }, 20);
}

void TFormMain::CBoxPlayChange(QObject*) {
  if (CBoxPlay->ItemIndex() < 0) {
    // The properties file is kept: deleting it would make the next start a first run that
    // overwrites the user's demo projects.
    TimerMess->SetEnabled(false);
    ScaledLayout1->setEnabled(false);
    ui::Dialogs().ShowMessage(shell_messages::kNoPlayback);
    EndThisProgram(this);
    return;
  }
  OpenPlaybackDevice(CBoxPlay->currentText());
}

void TFormMain::CBoxRecChange(QObject*) {
  if (CBoxRec->ItemIndex() < 0) {
    if (!ChooseProp) ui::Dialogs().ShowMessage(shell_messages::kNoRecord);
    return;
  }
  SelectCaptureDevice(CBoxRec->currentText());
}

namespace {
bool OggRecording(const QString& recFile, const QString& ext) {
  return !recFile.isEmpty() && ext != QStringLiteral(".wav");
}
}  // namespace

void TFormMain::CBoxSRateChange(QObject*) {
  static constexpr uint32_t kRates[] = {11025, 44100, 48000, 96000};
  const int i = CBoxSRate->ItemIndex();
  if (i >= 0 && i < 4) iSampleRate = kRates[i];
  SetCaptureFormat(OggRecording(sRecFileName, sRExt) ? 44100 : iSampleRate, 0);
}

void TFormMain::CBoxBitsChange(QObject*) {
  static constexpr uint8_t kBits[] = {8, 16, 24, 32};
  const int i = CBoxBits->ItemIndex();
  if (i >= 0 && i < 4) iBits = kBits[i];
  SetCaptureFormat(0, OggRecording(sRecFileName, sRExt) ? 16 : iBits);
}

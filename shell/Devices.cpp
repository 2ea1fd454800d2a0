// Device and recording format selection: the hidden twins' change handlers.
#include <QFile>

#include "common/SystemRoutines.h"
#include "shell/Messages.h"
#include "shell/UnitMain.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/Timer.h"

void TFormMain::CBoxMOutChange(QObject*) {
  if (CBoxMOut->ItemIndex() < 0) {
    ScaledLayout1->setEnabled(false);
    ui::Dialogs().ShowMessage(shell_messages::kNoMidiOut);
    KillProcessByExeName(sAppName);
    return;
  }
  OpenMidiOut(CBoxMOut->ItemIndex());
}

void TFormMain::SetMidiInDevices() {
  const int count = MidiInCount();
  for (int i = count - 1; i >= 0; --i) {
    if (i > 19) continue;
    SetMidiInOpen(i, CheckBoxMIn[i + 1]->IsChecked());
  }
}

void TFormMain::CBoxPlayChange(QObject*) {
  if (CBoxPlay->ItemIndex() < 0) {
    TimerMess->SetEnabled(false);
    QFile::remove(PropertiesFilePath());
    ScaledLayout1->setEnabled(false);
    ui::Dialogs().ShowMessage(shell_messages::kNoPlayback);
    KillProcessByExeName(sAppName);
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

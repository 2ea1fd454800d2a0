// Audio recording: the Rec command, the recorders of the recording chain and the end of a
// recording, which carries on with the command that waited for it.
//
// The states: idle (no file), a file chosen and waiting for Play (sRecFileName set, no recorder
// holds it), recording (one recorder holds the file, Recording set) and closing (ClosingRec).
// Everything here runs on the GUI thread; the capture and the recorders work on the audio
// engine's threads.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "platform/audio/AudioChain.h"
#include "platform/core/Folders.h"
#include "platform/core/Numbers.h"
#include "shell/DeviceAccess.h"
#include "shell/Messages.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"

namespace {

const QString kRecordFileOpen = QStringLiteral(
    "Record file is opened in the audio player. Zentrillo is unable to overwrite an opened file.");
const QString kRecordingInProgress = QStringLiteral("Recording in progress");

// The path a file name stands for, with links and relative parts resolved as far as it exists.
QString CanonicalPath(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  if (!canonical.isEmpty()) return canonical;
  // A file that does not exist yet: resolve its folder.
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') +
                         info.fileName());
}

// A file name has an extension when its name (without folder) holds a dot with something on
// both sides of it.
bool HasExtension(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 && dot < name.size() - 1;
}

// "WaveFile|*.wav;" as a file dialog's filter: "WaveFile (*.wav)".
QString DialogFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  if (parts.size() < 2) return filter;
  QStringList patterns = parts.at(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  return QStringLiteral("%1 (%2)").arg(parts.at(0), patterns.join(QLatin1Char(' ')));
}

// A recorder's file name is emptied only once its file is finished.
void EmptyRecorderName(platform::audio::FileRecorder* recorder) {
  if (recorder->FileName().isEmpty()) return;
  recorder->Close();
  recorder->SetFileName(QString());
}

// No recording chosen any more: both recorders finished and unnamed, the Rec button released.
void Disarm(TFormMain& f) {
  f.sRecFileName.clear();
  EmptyRecorderName(f.ALOggLogger);
  EmptyRecorderName(f.ALWaveLogger);
  f.LblMess->clear();
  f.SpBtnRec->SetIsPressed(false);
  f.SwitchRecLedOff();
}

}  // namespace

bool TFormMain::RecordingSetUp() const {
  return !ALOggLogger->FileName().isEmpty() || !ALWaveLogger->FileName().isEmpty();
}

bool TFormMain::RecordFileIsOpenAudioFile() {
  if (sRecFileName.isEmpty()) return false;
  const QString recording = CanonicalPath(sRecFileName);
  for (const platform::audio::StreamingPlayer* player :
       {static_cast<const platform::audio::StreamingPlayer*>(ALDSAudioPlayer),
        static_cast<const platform::audio::StreamingPlayer*>(ALOggPlayer)}) {
    if (!player->FileName().isEmpty() && CanonicalPath(player->FileName()) == recording)
      return true;
  }
  return false;
}

namespace {

// The recording format follows the properties, or 44100 Hz and 16 bits for an Ogg recording.
void RefreshRecordFormat(TFormMain& f) {
  f.CBoxSRateChange(f.CBoxSRate);
  platform::WaitMoreThan(20);
  f.CBoxBitsChange(f.CBoxBits);
}

// The recorder of the recording's kind gets the file. False when the file cannot be created
// (StopRecording tells why).
bool NameRecorder(TFormMain& f) {
  platform::audio::FileRecorder* recorder = nullptr;
  if (f.sRExt == QStringLiteral(".ogg")) {
    EmptyRecorderName(f.ALWaveLogger);
    f.ALWaveLogger->SetEnabled(false);
    f.ALOggLogger->SetFileName(f.sRecFileName);
    f.ALVorbisCompressor->SetEnabled(true);
    f.ALOggLogger->SetEnabled(true);
    recorder = f.ALOggLogger;
  } else {
    EmptyRecorderName(f.ALOggLogger);
    f.ALOggLogger->SetEnabled(false);
    f.ALWaveLogger->SetFileName(f.sRecFileName);
    f.ALVorbisCompressor->SetEnabled(false);
    f.ALWaveLogger->SetEnabled(true);
    recorder = f.ALWaveLogger;
  }
  if (!recorder->IsWriting()) return false;
  f.SetRecLed(true);
  return true;
}

// The capture starts into the named recorder. False when the device cannot be opened.
bool StartCapture(TFormMain& f) {
  if (!f.ALAudioIn->Start()) {
    ui::Dialogs().ShowMessage(
        QStringLiteral("The record device could not be opened: %1").arg(f.ALAudioIn->ErrorText()));
    return false;
  }
  f.Recording = true;
  return true;
}

}  // namespace

// Starting a recording while the song plays takes pauses between its device steps. They run as
// steps on timers, in their order, so that the GUI thread, and the step clock's ticks that it
// runs, are never held up. Each step first checks that its start still stands: a Stop, a Pause
// or the end of the recording meanwhile gives it up (GiveUpRecordingStart).
void TFormMain::AfterRecordingPause(int ms, std::function<void()> next) {
  const int start = recordingStart_;
  QTimer::singleShot(ms + 1, this, [this, start, next = std::move(next)] {
    if (start == recordingStart_) ui::Guard(next);
  });
}

void TFormMain::StartRecordingWhilePlaying(bool checkOpenFile) {
  if (recordingStart_ != 0) return;
  recordingStart_ = ++recordingStarts_;
  if (recordingStart_ == 0) recordingStart_ = ++recordingStarts_;
  CBoxSRateChange(CBoxSRate);
  AfterRecordingPause(20, [this, checkOpenFile] {
    CBoxBitsChange(CBoxBits);
    AfterRecordingPause(20, [this, checkOpenFile] {
      if (checkOpenFile && RecordFileIsOpenAudioFile()) {
        recordingStart_ = 0;
        ui::Dialogs().ShowMessage(kRecordFileOpen);
        StopRecording();
        return;
      }
      if (!NameRecorder(*this)) {
        recordingStart_ = 0;
        StopRecording();
        return;
      }
      AfterRecordingPause(50, [this] {
        recordingStart_ = 0;
        if (!StartCapture(*this)) StopRecording();
      });
    });
  });
}

void TFormMain::StartArmedRecording() {
  if (sRecFileName.isEmpty() || Recording) return;
  StartRecordingWhilePlaying(false);
}

void TFormMain::GiveUpRecordingStart() {
  recordingStart_ = 0;
}

void TFormMain::DisableRecorders() {
  GiveUpRecordingStart();
  ALOggLogger->SetEnabled(false);
  ALWaveLogger->SetEnabled(false);
}

void TFormMain::DropRecordingForProperties() {
  if (sRecFileName.isEmpty()) return;
  // Only a file this recording has written is deleted, and only once it is finished.
  const bool written =
      ALOggLogger->FileName() == sRecFileName || ALWaveLogger->FileName() == sRecFileName;
  recordingStart_ = 0;
  Recording = false;
  ALAudioIn->SetEnabled(false);
  ALAudioRecMixer->Stop();
  ALOggLogger->Close();
  ALWaveLogger->Close();
  DisableRecorders();
  platform::WaitMoreThan(50);
  if (written && QFile::exists(sRecFileName)) QFile::remove(sRecFileName);
}

void TFormMain::SpBtnRecClick(QObject*) {
  CBoxTest->Clear();
  CBoxTest->AddItems(devices::CaptureNames());

  if (AddProgress) {
    ShowTransportLook(TransportLook::Playing);
    SpBtnRec->SetIsPressed(false);
    SwitchRecLedOff();
    ui::Dialogs().ShowMessage(QStringLiteral("Zentrillo is busy, adding process is running."));
    return;
  }

  if (CBoxTest->count() == 0) {
    // A recording that lost its device is finished before its file is let go.
    if (RecordingSetUp()) {
      Recording = false;
      ALAudioIn->SetEnabled(false);
      ALAudioRecMixer->Stop();
    }
    SaveRecDlgFileName.clear();
    Disarm(*this);
    ui::Dialogs().ShowMessage(shell_messages::kNoRecord);
    return;
  }

  if (RecordingSetUp()) {
    ui::Dialogs().ShowMessage(kRecordingInProgress);
    if (!SaveRecDlgFileName.isEmpty()) {
      SpBtnRec->SetIsPressed(true);
      SetRecLed(true);
    } else {
      Disarm(*this);
    }
    return;
  }

  StopRecording();
  FormProp->LblRec->setVisible(true);
  PropCancel = false;
  BtnPropClick(BtnProp);
  if (PropCancel) {
    PropCancel = false;
    return;
  }

  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Record file");
  spec.folder = RecFolder.isEmpty() ? platform::MusicFolder() : RecFolder;
  spec.filter =
      DialogFilter(SaveRecFilter.isEmpty() ? QStringLiteral("WaveFile|*.wav;") : SaveRecFilter);
  SaveRecDlgFileName = ui::Dialogs().SaveFile(spec);
  if (SaveRecDlgFileName.isEmpty()) {
    StopRecording();
    return;
  }

  const QString chosen = SaveRecDlgFileName;
  RecFolder = QFileInfo(chosen).absolutePath();
  if ((QFile::exists(chosen) || QFile::exists(chosen + sRExt)) && !AskReplaceFile(chosen)) {
    StopRecording();
    return;
  }

  sRecFileName = HasExtension(chosen) ? chosen : chosen + sRExt;
  LblMess->setText(QFileInfo(sRecFileName).fileName());
  SpBtnRec->SetIsPressed(true);
  if (IsPlaying()) {
    StartRecordingWhilePlaying(true);
    return;
  }
  RefreshRecordFormat(*this);  // the chosen file waits for Play
  platform::WaitMoreThan(20);
}

void TFormMain::StopRecording() {
  recordingStart_ = 0;
  Recording = false;

  if (SaveRecDlgFileName.isEmpty() && !RecordingSetUp()) {
    ClosingRec = false;
    sRecFileName.clear();
    LblMess->clear();
    SpBtnRec->SetIsPressed(false);
    SwitchRecLedOff();
    return;
  }

  if (!RecordingSetUp()) {
    // A file was chosen, but recording never started.
    ClosingRec = false;
    SaveRecDlgFileName.clear();
    sRecFileName.clear();
    LblMess->clear();
    SpBtnRec->SetIsPressed(false);
    SwitchRecLedOff();
    RefreshRecordFormat(*this);
    return;
  }

  ClosingRec = true;
  ALAudioIn->SetEnabled(false);
  ALAudioRecMixer->Stop();
  // What could not be written is told once the file is finished.
  QString failure;
  for (platform::audio::FileRecorder* recorder :
       {static_cast<platform::audio::FileRecorder*>(ALOggLogger),
        static_cast<platform::audio::FileRecorder*>(ALWaveLogger)}) {
    if (recorder->FileName().isEmpty()) continue;
    if (failure.isEmpty()) failure = recorder->ErrorText();
    recorder->Close();
  }
  platform::WaitMoreThan(50);
  DisableRecorders();
  SaveRecDlgFileName.clear();
  sRecFileName.clear();
  ALOggLogger->SetFileName(QString());
  ALWaveLogger->SetFileName(QString());
  RefreshRecordFormat(*this);
  platform::WaitMoreThan(20);
  GaugeRecVol1->setValue(0);
  GaugeRecVol2->setValue(0);
  LblMess->clear();
  PanelAudioRec->update();
  SwitchRecLedOff();
  SpBtnRec->SetIsPressed(false);
  ClosingRec = false;
  if (!failure.isEmpty()) ui::Dialogs().ShowMessage(failure);

  if (WillCloseApp) SpBtnStopClick(SpBtnStop);
  if (WillOpenProj || WillCloseProj) {
    if (ProjChange)
      AskSaveProject();
    else
      CloseProj();
  }
  if (WillOpenA) SpBtnCloseAClick(SpBtnCloseA);
  if (WillImport) {
    WillImport = false;
    ImportTrackFromProject();
  }
}

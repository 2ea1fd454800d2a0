// Showing the main window and the staged start-up that finishes it.
#include <QDir>
#include <QFile>

#include "common/SystemRoutines.h"
#include "platform/audio/DeviceBackend.h"
#include "platform/audio/Recorders.h"
#include "platform/core/Folders.h"
#include "shell/DemoProjectNames.h"
#include "shell/DeviceAccess.h"
#include "shell/GeneralMidi.h"
#include "shell/Messages.h"
#include "shell/PropFile.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/Events.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"

namespace {

// Fills a list silently and selects its first entry (running its handler), or nothing.
void FillAndSelectFirst(ui::TComboBox* box, const QStringList& items) {
  box->Clear();
  box->AddItems(items);
  box->SetItemIndex(items.isEmpty() ? -1 : 0);
}

}  // namespace

void TFormMain::CopyDemoProjects() {
  const QDir source(QDir(sAppDir).filePath(QStringLiteral("data")));
  for (const char* name : shell::kDemoProjects) {
    const QString file = QString::fromUtf8(name) + QStringLiteral(".ztl");
    const QString from = source.filePath(file);
    if (!QFile::exists(from)) continue;
    // A demo already there is kept: the user may have changed it since it was copied.
    const QString to = QDir(sDemoDir).filePath(file);
    if (!QFile::exists(to)) QFile::copy(from, to);
  }
}

void TFormMain::FormShow() {
  if (CBoxPlay->count() == 0) {
    // The properties file is kept: deleting it would make the next start a first run that
    // overwrites the user's demo projects.
    TimerMess->SetEnabled(false);
    ScaledLayout1->setEnabled(false);
    ui::Dialogs().ShowMessage(shell_messages::kNoPlayback);
    EndThisProgram(this);
    return;
  }
  NotWriteUndo = true;

  CBoxMOut->Clear();
  CBoxMOut->AddItems(devices::MidiOutNames());
  if (CBoxMOut->count() == 0) {
    ScaledLayout1->setEnabled(false);
    ui::Dialogs().ShowMessage(shell_messages::kNoMidiOutAtShow);
    EndThisProgram(this);
    return;
  }
  // A device that fails to open is reported as any handler's error is, and the start-up goes
  // on without it.
  ui::Guard([this] { CBoxMOut->SetItemIndex(0); });

  const QStringList inputs = devices::MidiInNames();
  for (int i = 0; i < inputs.size() && i <= 19; ++i) {
    CheckBoxMIn[i + 1]->setVisible(true);
    CheckBoxMIn[i + 1]->setText(inputs.at(i));
    if (CheckBoxMIn[i + 1]->text().isEmpty()) CheckBoxMIn[i + 1]->setVisible(false);
  }

  FChannel = 1;
  ui::Guard([this] { CBoxMOutChange(CBoxMOut); });
  InstallMidiInput();
  InstrumentGroups = InstrumentGroupNames();

  const QStringList captures = devices::CaptureNames();
  CBoxRec->Clear();
  if (captures.isEmpty())
    CBoxRec->SetItemIndex(-1);
  else
    ui::Guard([&] { FillAndSelectFirst(CBoxRec, captures); });

  TakeTrackRoots();
  FillAndSelectFirst(CBoxStyle, {QStringLiteral("Default"), QStringLiteral("LightGray"),
                                 QStringLiteral("CopperDark"), QStringLiteral("NightDark"),
                                 QStringLiteral("Turquoise"), QStringLiteral("Coral")});

  ReadPropFile();

  sAudioRuntimeVersion = platform::audio::AudioLayerVersion();
  UpdateBPM();
  ProjChange = false;
  platform::DeleteFilesIn(sTempDir);
  if (!platform::audio::CanWriteOggVorbis())
    ui::Dialogs().ShowMessage(shell_messages::kNoOggVorbis);
  TimerMess->SetEnabled(true);
}

void TFormMain::FillPlaybackDevices() {
  FillAndSelectFirst(CBoxPlay, devices::PlaybackNames());
}

void TFormMain::WriteBlankUndo() {
  NotWriteUndo = false;
  iUndoNrMax = 1;
  iUndoNr = 1;
  iUndoNrFirst = 1;
  sUndoProjName = QDir(sTempDir).filePath(QStringLiteral("Zentrillo7Undo1.ztl"));
  WriteUndoFile();
}

void TFormMain::OpenProjectAtStart(const QString& file) {
  WillOpenProj = true;
  sNewProjName = file;
  CloseProj();
}

void TFormMain::TimerMessTimer(QObject*) {
  if (TimerMess->Tag == 0 && sAudioRuntimeVersion.isEmpty()) {
    TimerMess->SetEnabled(false);
    ScaledLayout1->setEnabled(false);
    ui::Dialogs().ShowMessage(shell_messages::kNoAudioRuntime);
    EndThisProgram(this);
    return;
  }
  if (TimerMess->Tag == 0) {
    ClearAllCells();
    TimerMess->Tag = 1;
  }
  if (TimerMess->Tag == 1 && ChooseProp && !FormProp->isVisible() && !DlgBox) {
    DlgBox = true;
    if (FrmPropReady) {
      FormProp->SpBtnWaveClick(FormProp->SpBtnWave);
      FormProp->SpBtnWave->SetIsPressed(true);
      FormProp->SpBtnOgg->SetIsPressed(false);
      ui::Dialogs().ShowMessage(
          QStringLiteral("Please select midi and audio settings for Zentrillo."));
      BtnPropClick(BtnProp);
      ChooseProp = false;
    }
    if (TimerMess->Tag == 1 && !FormProp->isVisible()) {
      TimerMess->Tag = 2;
      DlgBox = false;
    }
  } else if (TimerMess->Tag == 1 && !LoadDemo) {
    TimerMess->Tag = 2;
  }

  // Choices confirmed in the first run's properties dialog are carried over first: the channel
  // set-up below takes each track's program from its instrument box.
  if (TimerMess->Tag == 2 && !DlgBox && !TimerProp->Enabled()) {
    RunVolumeHandlers();
    TimerChanging->SetEnabled(false);
    TimerChanging->Tag = 0;
    for (int ch = 16; ch >= 1; --ch) {
      SpinBoxCh->SetValue(ch);
      DoChChange();
    }
    ShowTrackButtonPressed(1);
    SpBtnStopClick(SpBtnStop);
    SpBtnStop->SetIsPressed(true);
    // Any record format but "0" is Ogg.
    const bool wave = LBoxProp.value(prop_file::kRecFormat) == QStringLiteral("0");
    ui::TSpeedButton* format = wave ? FormProp->SpBtnWave : FormProp->SpBtnOgg;
    format->Click();
    format->SetIsPressed(true);
    (wave ? FormProp->SpBtnOgg : FormProp->SpBtnWave)->SetIsPressed(false);

    if (LoadStartFile) {
      // The command line wins over the demo offer, also on a first run.
      DlgBox = true;
      LoadStartFile = false;
      LoadDemo = false;
      if (!sStrtFileName.isEmpty() && QFile::exists(sStrtFileName)) {
        OpenProjDlgFileName = sStrtFileName;
        OpenProjectAtStart(sStrtFileName);
      } else {
        ui::Dialogs().ShowMessage(QStringLiteral("Error loading project file."));
        OpenProjDlgFileName.clear();
        WriteBlankUndo();
      }
    } else if (LoadDemo) {
      DlgBox = true;
      LoadDemo = false;
      ui::Dialogs().ShowMessage(
          QStringLiteral("There are many demo files in the %1 directory! Please open a demo file "
                         "and click the Play button.")
              .arg(QDir::toNativeSeparators(sMyMusic)));
      ui::FileDialogSpec spec;
      spec.title = QStringLiteral("Open project");
      spec.folder = sDemoDir;
      spec.filter = QStringLiteral("Project file (*.ztl *.pmo)");
      const QString chosen = ui::Dialogs().OpenFile(spec);
      if (!chosen.isEmpty() && QFile::exists(chosen)) {
        OpenProjDlgFileName = chosen;
        OpenProjectAtStart(chosen);
      } else {
        if (!chosen.isEmpty())
          ui::Dialogs().ShowMessage(QStringLiteral("Project file not exists!"));
        OpenProjDlgFileName.clear();
        WriteBlankUndo();
      }
    } else {
      // Ends also when Loading is still set, so the start-up always finishes.
      WriteBlankUndo();
    }
    TimerMess->Tag = 3;
  }

  if (TimerMess->Tag > 2) {
    TimerMess->SetEnabled(false);
    TimerMess->Tag = 0;
    SpBtnPlay->setEnabled(true);
    SpBtnSaveProj->setEnabled(true);
    if (qEnvironmentVariableIsSet("ZT_TRACE_WINDOWS")) qInfo("start-up complete");
  }
  ProjChange = false;
}

void TFormMain::BtnPropClick(QObject*) {
  if (AddProgress) {
    ui::Dialogs().ShowMessage(QStringLiteral("Zentrillo is busy. Adding process is running."));
    return;
  }
  const QStringList playback = devices::PlaybackNames();
  if (playback.isEmpty()) {
    CBoxPlay->Clear();
    CBoxPlay->SetItemIndex(-1);
    CBoxPlayChange(CBoxPlay);
    return;
  }
  if (!ListsEqual(CBoxPlay, playback)) {
    CBoxPlay->Clear();
    CBoxPlay->AddItems(playback);
    CBoxPlay->SetItemIndex(0);
    CBoxPlayChange(CBoxPlay);
  }
  const QStringList captures = devices::CaptureNames();
  const bool firstRun = ChooseProp;
  ChooseProp = false;
  if (!ListsEqual(CBoxRec, captures) || firstRun) {
    CBoxRec->Clear();
    CBoxRec->AddItems(captures);
    CBoxRec->SetItemIndex(captures.isEmpty() ? -1 : 0);
    CBoxRecChange(CBoxRec);
  }
  ui::Dialogs().ExecModal(*FormProp, FormProp->windowTitle());
}

bool TFormMain::ListsEqual(const ui::TComboBox* box, const QStringList& items) {
  if (box->count() != items.size()) return false;
  for (int i = 0; i < items.size(); ++i)
    if (box->itemText(i) != items.at(i)) return false;
  return true;
}

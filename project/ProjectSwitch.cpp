// Every change of project passes through here: CloseProj empties the song and presses Reset;
// the reset puts the mixer and transport controls back to their start values, writes the blank
// snapshot when a project is closed or opened, and loads the project that waits, if any.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBrowser>

#include "platform/audio/FilePlayer.h"
#include "platform/audio/OggPlayer.h"
#include "platform/core/Folders.h"
#include "project/ProjectBaseline.h"
#include "project/ProjectLoad.h"
#include "project/ProjectShared.h"
#include "sequencer/StepLights.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

constexpr int kNoteEntryImage = 17;

// Only the buttons still pressed are touched, and their state and image are set directly instead
// of through a click. A button the window lacks is passed over.
void ReleaseNoteEntry(TFormMain& f) {
  for (int t = 1; t <= 4; ++t) {
    ui::TSpeedButton* b = f.SpBtnKeyBrd[t];
    if (b && b->IsPressed()) {
      b->SetIsPressed(false);
      b->ImageIndex = kNoteEntryImage;
    }
  }
}

void Click(ui::TSpeedButton* b) {
  if (b) b->Click();
}

void SetBar(ui::TTrackBar* bar, double value) {
  if (bar) bar->SetValue(value);
}

}  // namespace

// Snapshot 3, for example, is Zentrillo7Undo3.ztl in the temporary folder. With sTempDir empty the
// path is relative, and WriteUndoFile writes no snapshot to a relative path.
QString TFormMain::UndoSnapshotPath(int number) const {
  return QDir(sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(number));
}

void TFormMain::CloseProj() {
  // The file waiting to be loaded is checked before anything of the song goes; a refused file
  // has been reported and its request dropped.
  if (!project::CheckProjectToOpen(*this)) return;
  // However the close ends, nothing is left refusing snapshots or further commands.
  struct SettleFlags {
    TFormMain* f;
    ~SettleFlags() {
      f->NotWriteUndo = false;
      f->ClosingProj = false;
      f->WillCloseProj = false;
      // An open request still set here, as when the reset stopped at its busy message, is dropped
      // together with its undo mode and file name. Left standing, it would be loaded by the next
      // reset.
      if (f->WillOpenProj) {
        f->WillOpenProj = false;
        f->LoadUndoProj = false;
        f->sNewProjName.clear();
      }
    }
  } settle{this};

  // Undo and Redo keep the snapshot files and the counters, since the file about to be loaded is
  // one of those snapshots. A close for another reason starts the history again at 1.
  if (!LoadUndoProj) {
    // A snapshot still being written would land in the emptied folder.
    WaitForProjectWrites();
    if (!sTempDir.isEmpty() && QFileInfo(sTempDir).isDir()) platform::DeleteFilesIn(sTempDir);
    iUndoNrMax = 1;
    iUndoNr = 1;
    iUndoNrFirst = 1;
    project::ForgetOpened(*this);
  }
  // While this is set, SaveUndoProj returns at once and a tick of the debounce timer only switches
  // the timer off, so emptying the song is not taken for an edit.
  NotWriteUndo = true;

  if (project::Playing(*this)) {
    // Stop would carry on the very request this close serves.
    const bool open = WillOpenProj, close = WillCloseProj;
    WillOpenProj = WillCloseProj = false;
    SpBtnStopClick(SpBtnStop);
    // The requests are put back because the reset at the end loads the waiting file only if
    // WillOpenProj is set.
    WillOpenProj = open;
    WillCloseProj = close;
  } else {
    ReleaseNoteEntry(*this);
  }

  const bool audioOpen = (ALDSAudioPlayer && !ALDSAudioPlayer->FileName().isEmpty()) ||
                         (ALOggPlayer && !ALOggPlayer->FileName().isEmpty());
  if (audioOpen) Click(SpBtnCloseA);
  sOrigFile.clear();
  Click(SpBtnCloseWave[9]);
  Click(SpBtnCloseWave[10]);
  if (LoadUndoProj) {
    if (MemoATxt) MemoATxt->clear();
  } else if (SpBtnCloseTxt) {
    SpBtnCloseTxtClick(SpBtnCloseTxt);
  }
  ClearAllCells();

  OpenProjDlgFileName.clear();
  sProjName.clear();
  sTxtFileName.clear();
  if (LblProj) LblProj->setText(QStringLiteral("Project :"));
  ResetDrumBeats();
  ProjChange = false;
  // The reset takes this flag as its sign to write the blank snapshot even when no file waits to
  // be opened.
  ClosingProj = true;
  SpBtnResetClick(SpBtnResetProj);
}

// What happens after the controls are reset depends on the flags the caller has set: a plain press
// writes no snapshot and ends with ApplyChangedRule, while a close or an open goes on to the blank
// snapshot and the load.
void TFormMain::SpBtnResetClick(QObject*) {
  if (WebBrowser1) {
    if (WebBrowser1->isVisible())
      BtnHomeClick(BtnHome);
    else
      WebBrowser1->hide();
  }
  if (AddProgress) {
    ui::Dialogs().ShowMessage(project::BusyText());
    return;
  }
  struct EndOfReset {
    TFormMain* f;
    ~EndOfReset() { f->ClosingProj = false; }
  } endOfReset{this};

  SetBar(TrackBarASync, 0);
  if (UpDownBPM) UpDownBPM->SetValue(130.0);
  ReleaseCopyPasteButtons();
  SetBar(TrackBarMVol, -126);
  for (int t = 1; t <= 4; ++t) SetTrackVelocity(t, 126);
  Song.Settings.ch10Volume = 126;
  SetBar(TrackBarMBal, 63);
  SetBar(TrackBarMMod, 0);
  for (int ch : {1, 2, 3, 4, 10}) {
    Song.Settings.ChannelPan(ch) = 63;
    Song.Settings.ChannelModulation(ch) = 0;
  }
  if (auto out = MidiOut())
    for (int ch = 1; ch <= 16; ++ch) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(ch));
  SetBar(TrackBarMPitch, 0);
  if (ColorBoxTxt) {
    ColorBoxTxt->SetItemIndex(21);
    // The handler is called directly because setting a value the control already shows need not
    // run it. The volume bars below are treated the same way.
    ColorBoxTxtChange(ColorBoxTxt);
  }
  if (ComboBox1) {
    ComboBox1->SetItemIndex(3);
    ComboBox1Change(ComboBox1);
  }
  if (TrackBarAVol) {
    TrackBarAVol->SetValue(2000);
    TrackBarAVolChange(TrackBarAVol);
  }
  for (int t = 1; t <= 12; ++t) {
    if (!TrackBarVol[t]) continue;
    TrackBarVol[t]->SetValue(126);
    TrackBarAVolChange(TrackBarVol[t]);
  }
  if (TrackBarRecVol) {
    TrackBarRecVol->SetValue(2000);
    TrackBarRecVolChange(TrackBarRecVol);
  }
  Click(SpBtnEQReset);
  if (SpBtnRpt) {
    Song.Settings.repeat = 0;
    SpBtnRpt->setText(QStringLiteral("PlayLength"));
  }
  if (SpBtnDly) {
    Song.Settings.delay = 1;
    SpBtnDly->setText(QStringLiteral("Delay ") + QStringLiteral("1") + QStringLiteral("s"));
  }
  UpdateSongLength();
  ReleaseNoteEntry(*this);
  // Item 0 is the audio file, 1 to 12 are the tracks. A click toggles, so only an item that is
  // soloed or muted gets one, and the others stay off.
  for (int item = 0; item <= 12; ++item) {
    ui::TSpeedButton* solo = item == 0 ? SpBtnSoloA : SpBtnSolo[item];
    ui::TSpeedButton* mute = item == 0 ? SpBtnMuteA : SpBtnMute[item];
    if (solo && ItemSoloed(item)) solo->Click();
    if (mute && ItemMuted(item)) mute->Click();
  }
  ResetKeys();
  DeselectSlots();
  ResetStepLights();

  WillCloseProj = false;
  NotWriteUndo = false;
  // Stops a debounce that an earlier edit or the control changes above left running; its third
  // tick would otherwise record the reset as an undo step.
  TimerChanging->SetEnabled(false);
  TimerChanging->Tag = 0;

  // After a plain close, the blank song is snapshot 1 and the first settled edit becomes snapshot
  // 2, so Undo steps from 2 back to 1. An undo load skips this, as it would overwrite the history
  // it is moving through.
  if (!LoadUndoProj && (WillOpenProj || ClosingProj)) {
    iUndoNrMax = 1;
    iUndoNr = 1;
    iUndoNrFirst = 1;
    sUndoProjName = UndoSnapshotPath(1);
    WriteUndoFile();
  }

  if (LoadDemo) {
    const QString demo = QDir(sDemoDir).filePath(QStringLiteral("Melody in c minor.ztl"));
    LoadDemo = false;
    ProjChange = false;
    // The folder name is tested too, because an empty one would make the demo be looked for in the
    // working folder.
    if (!sDemoDir.isEmpty() && QFileInfo(demo).isFile()) {
      OpenProjDlgFileName = demo;
      sNewProjName = demo;
      WillOpenProj = true;
      ui::Dialogs().ShowMessage(QStringLiteral("Loading demo project."));
      LoadProjFile();
    } else {
      // Clearing the request as well makes the check below end in ApplyChangedRule instead of a
      // load.
      OpenProjDlgFileName.clear();
      sNewProjName.clear();
      WillOpenProj = false;
      ui::Dialogs().ShowMessage(QStringLiteral("Zentrillo demo file could not be found."));
    }
  }

  // The load comes last, so the file's values land on controls already at their start values and
  // after the blank snapshot is posted.
  if (WillOpenProj) {
    ProjChange = false;
    LoadProjFile();
  } else {
    ApplyChangedRule();
  }
}

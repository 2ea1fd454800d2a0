// Play, Pause and Stop, the waiting work that Stop continues, and the song displays' reset.
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>
#include <tuple>

#include "platform/audio/Output.h"
#include "platform/core/Numbers.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/DialogService.h"
#include "ui/ImageList.h"
#include "ui/Led.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

constexpr int kNoteEntryImage = 17;

void AllNotesOff(TFormMain& f) {
  if (const auto out = f.MidiOut())
    for (int ch = 1; ch <= 16; ++ch) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(ch));
}

// The transport commands work on the window's controls: GUI thread only.
void AssertGui(const TFormMain& f) {
  Q_ASSERT(QThread::currentThread() == f.thread());
  Q_UNUSED(f);
}

void Step(TFormMain& f, const char* name) {
  if (f.OnTransportStep) f.OnTransportStep(QString::fromLatin1(name));
}

bool AnyNoteEntry(const TFormMain& f) {
  for (int t = 1; t <= 4; ++t)
    if (f.SpBtnKeyBrd[t] && f.SpBtnKeyBrd[t]->IsPressed()) return true;
  return false;
}

}  // namespace

void TFormMain::CreateTransportControls(QBoxLayout* row) {
  auto led = [this](const QString& name, QColor lit, ui::TSpeedButton* button) {
    auto* l = new ui::TLed(ScaledLayout1, name, lit);
    l->setCursor(Qt::PointingHandCursor);
    // The LED answers while its button does (Play waits for the end of the start-up).
    l->OnClick = [button](QObject* s) {
      if (button->isEnabled()) ui::Fire(button->OnClick, s);
    };
    return l;
  };
  for (ui::TSpeedButton* b : {SpBtnPause, SpBtnRec}) {
    b->setParent(ScaledLayout1);
    b->show();
  }
  // The transport buttons show their pictures; Rec keeps its caption beside its picture.
  for (auto [button, image, name] : {std::tuple{SpBtnPlay, ui::kImagePlay, "Play"},
                                     {SpBtnPause, ui::kImagePause, "Pause"},
                                     {SpBtnStop, ui::kImageStop, "Stop"},
                                     {SpBtnRec, ui::kImageRecord, "Rec"}}) {
    button->setText(QString());
    button->setAccessibleName(QLatin1String(name));
    button->ImageIndex = image;
  }
  SpBtnPlay->setToolTip(QStringLiteral("Play the song"));
  SpBtnPause->setToolTip(QStringLiteral("Pause the song"));
  SpBtnStop->setToolTip(QStringLiteral("Stop the song"));
  SpBtnRec->setToolTip(QStringLiteral("Record to a file while the song plays"));
  SpBtnRec->setText(QStringLiteral("      Rec"));
  SpBtnRec->StaysPressed = true;
  for (ui::TSpeedButton* b : {SpBtnPlay, SpBtnPause, SpBtnStop}) {
    b->StaysPressed = true;
    b->GroupName = QStringLiteral("1");
  }
  ILLedPlay = led(QStringLiteral("ILLedPlay"), Qt::green, SpBtnPlay);
  ILLedPause = led(QStringLiteral("ILLedPause"), Qt::yellow, SpBtnPause);
  ILLedStop = led(QStringLiteral("ILLedStop"), Qt::red, SpBtnStop);
  ILLedRec = led(QStringLiteral("ILLedRec"), Qt::red, SpBtnRec);
  // Each button with its LED behind it, in the order Play, Pause, Stop, Rec.
  const int at = row->indexOf(SpBtnPlay);
  int i = at < 0 ? 0 : at;
  for (auto [button, light] : {std::pair<QWidget*, QWidget*>{SpBtnPlay, ILLedPlay},
                               {SpBtnPause, ILLedPause},
                               {SpBtnStop, ILLedStop},
                               {SpBtnRec, ILLedRec}}) {
    row->removeWidget(button);
    row->insertWidget(i++, button);
    row->insertWidget(i++, light);
  }
}

void TFormMain::ShowTransportLeds(bool play, bool pause, bool stop) {
  if (ILLedPlay) ILLedPlay->SetActive(play);
  if (ILLedPause) ILLedPause->SetActive(pause);
  if (ILLedStop) ILLedStop->SetActive(stop);
}

void TFormMain::SwitchRecLedOff() {
  SetRecLed(false);
}

void TFormMain::SetRecLed(bool on) {
  if (ILLedRec) ILLedRec->SetActive(on);
}

void TFormMain::ShowTransportLook(TransportLook look) {
  SpBtnPlay->SetIsPressed(look == TransportLook::Playing);
  SpBtnPause->SetIsPressed(look == TransportLook::Paused);
  SpBtnStop->SetIsPressed(look == TransportLook::Stopped);
  ShowTransportLeds(look == TransportLook::Playing, look == TransportLook::Paused,
                    look == TransportLook::Stopped);
}

void TFormMain::SpBtnPlayClick(QObject*) {
  AssertGui(*this);
  if (!AddProgress && !IsPlaying()) {
    if (!sRecFileName.isEmpty() && RecordFileIsOpenAudioFile()) {
      ui::Dialogs().ShowMessage(
          QStringLiteral("Record file is opened in the audio player. Zentrillo is unable to "
                         "overwrite an opened file."));
      StopRecording();
      SpBtnPlay->SetIsPressed(false);
      (Paused ? SpBtnPause : SpBtnStop)->SetIsPressed(true);
      return;
    }
    const bool change = ProjChange;

    bool noteEntry = false;
    for (int t = 1; t <= 4; ++t)
      if (SpBtnKeyBrd[t] && SpBtnKeyBrd[t]->IsPressed()) {
        ClearTrack(t);
        noteEntry = true;
      }
    if (noteEntry) {
      // A song in note entry plays once and then ends by itself.
      Song.Settings.repeat = 1;
      SpBtnRpt->setText(QStringLiteral("1x"));
      UpdateSongLength();
    }

    StartStepClock();
    Paused = false;
    TimerClock->SetEnabled(true);
    if (!sRecFileName.isEmpty() && !Recording) StartArmedRecording();
    PlayAudioFile();
    ResumeWaveSamples();

    ProjChange = change;
    ShowTransportLook(TransportLook::Playing);
    // An undo snapshot that was due when Play was pressed is not written now.
    TimerChanging->Tag = 0;
    TimerChanging->SetEnabled(false);
    if (ILLedPlay) ILLedPlay->repaint();
  }
  BringEffectEditorsForward();
}

void TFormMain::SpBtnPauseClick(QObject*) {
  AssertGui(*this);
  if (AddProgress || Paused || !IsPlaying()) {
    ShowTransportLook(Paused        ? TransportLook::Paused
                      : IsPlaying() ? TransportLook::Playing
                                    : TransportLook::Stopped);
    if (AddProgress) {
      ShowTransportLook(TransportLook::Playing);
      SpBtnRec->SetIsPressed(false);
      SetRecLed(false);
    }
    return;
  }
  if (!sRecFileName.isEmpty() && Recording) {
    ShowTransportLook(TransportLook::Playing);
    SpBtnRec->SetIsPressed(true);
    SetRecLed(true);
    ui::Dialogs().ShowMessage(QStringLiteral("Recording in progress"));
    return;
  }
  // The step clock goes first, so that a tick still queued finds it disabled.
  TimerBPM->SetEnabled(false);
  Paused = true;
  TimerClock->SetEnabled(false);
  PauseAudioFile();
  PauseWaveSamples();
  platform::WaitMoreThan(20);
  for (platform::audio::Output* o : {ALAudioOut, ALAudioOut9, ALAudioOut10})
    if (o) o->Flush();
  AllNotesOff(*this);
  DisableRecorders();
  if (!PlayAKar && MemoATxt) MemoATxt->setReadOnly(false);
  ShowTransportLook(TransportLook::Paused);
}

namespace {

// The stop display, also shown by a Stop on a stopped song.
void ShowStopped(TFormMain& f) {
  if (f.ProgrBarSeqPlay) f.ProgrBarSeqPlay->setValue(0);
  if (f.TrackBarPlayPos) f.TrackBarPlayPos->SetValue(0);
  if (f.LblTime) f.LblTime->setText(QStringLiteral("00:00:00.000"));
  for (QProgressBar* g : {f.GaugeAVol1, f.GaugeAVol2, f.GaugeRecVol1, f.GaugeRecVol2})
    if (g) g->setValue(0);
  f.ShowTransportLook(TFormMain::TransportLook::Stopped);
  f.SetRecLed(false);
}

}  // namespace

void TFormMain::SpBtnStopClick(QObject*) {
  AssertGui(*this);
  if (IsPlaying() || Paused) {
    const bool change = ProjChange;
    // A recording whose recorder is not named yet stays chosen for the next Play.
    GiveUpRecordingStart();
    StoreKesz(false);
    SeqStop = true;

    TimerBPM->Tag = 0;
    TimerBPM->SetEnabled(false);
    if (TimerAKar) TimerAKar->SetEnabled(false);
    Lnr = 0;
    TimerClock->SetEnabled(false);
    TimerClock->Tag = 0;
    imSec = 0;
    TimerAddNote->SetEnabled(false);
    TimerAddNote->Tag = 0;
    for (int t = 1; t <= 4; ++t) {
      TimerChord[t]->SetEnabled(false);
      TimerChord[t]->Tag = 0;
    }
    // A Stop of its own ends the count of the stop timer, so it cannot stop the next song.
    TimerStop->SetEnabled(false);
    TimerStop->Tag = 0;
    Paused = false;

    if (AnyNoteEntry(*this)) {
      for (int t = 1; t <= 4; ++t) {
        SpBtnKeyBrd[t]->SetIsPressed(false);
        SpBtnKeyBrd[t]->ImageIndex = kNoteEntryImage;
      }
      // No pending cell goes into the snapshot.
      for (int t = 1; t <= 4; ++t) ResetPendingCellsTr(t);
      WriteUndoProj = true;
      ++iUndoNrMax;
      iUndoNr = iUndoNrMax;
      sUndoProjName = sTempDir + QStringLiteral("/Zentrillo7Undo%1.ztl").arg(iUndoNr);
      Step(*this, "WriteUndoFile");
      WriteUndoFile();
    }

    AllNotesOff(*this);
    StopAudioFile();
    StopWaveSamples();

    SeqStop = false;
    Lnr = 0;
    CellCount = 0;
    PlayedBox = 1;
    for (int t = 1; t <= 4; ++t) ResetPendingCellsTr(t);

    ShowStopped(*this);
    // The levels come back from the sliders: this undoes the fade at a song's end.
    for (int t = 1; t <= 12; ++t) TrackBarAVolChange(TrackBarVol[t]);
    if (FChannel >= 1 && FChannel <= 4) SelChVol = TrVol[FChannel];
    ProjChange = change;
    StopReset();

    if (PropOKStop) {
      PropOKStop = false;
      if (!WillCloseApp) {
        if (!sRecFileName.isEmpty()) {
          Step(*this, "DropRecordingForProperties");
          DropRecordingForProperties();
        }
        Step(*this, "TimerProp");
        TimerProp->SetEnabled(true);
      }
    } else if (ClosingRec || AddProgress) {
    } else if (RecordingSetUp()) {
      // The recording is closed first; it carries the waiting work on itself.
      ClosingRec = true;
      Step(*this, "StopRecording");
      StopRecording();
    } else if (!WillCloseApp) {
      if (WillOpenA && SpBtnCloseA) {
        Step(*this, "SpBtnCloseA");
        SpBtnCloseA->Click();
      }
      if (WillOpenProj || WillCloseProj) {
        if (ProjChange) {
          Step(*this, "AskSaveProject");
          AskSaveProject();
        } else {
          Step(*this, "CloseProj");
          CloseProj();
        }
      }
      if (WillImport) {
        WillImport = false;
        Step(*this, "ImportTrackFromProject");
        ImportTrackFromProject();
      }
    }
  } else {
    ShowStopped(*this);
    StopReset();
  }

  if (AddProgress) {
    Step(*this, "EndLyricTimingRun");
    EndLyricTimingRun();
  }
  if (!WillCloseApp || ClosingRec) return;
  if (ProjChange) {
    Step(*this, "AskToSave");
    AskQuestion(sProjName.isEmpty()
                    ? QStringLiteral("Do you want to save changes to project untitled?")
                    : QStringLiteral("Do you want to save changes to project %1?")
                          .arg(QFileInfo(sProjName).fileName()));
    if (DlgYes) {
      DlgYes = false;
      // The writer clicks Stop again after the save while the program is closing, and that
      // Stop ends the program. A save that did not happen (cancelled, failed, refused) leaves
      // the program running, no longer closing; a save still being written decides later.
      struct EndClosingUnlessEnding {
        TFormMain* f;
        ~EndClosingUnlessEnding() {
          if (!f->ReadyClose && !f->ProjectSaveRunning()) f->WillCloseApp = false;
        }
      } guard{this};
      SpBtnSaveProj->Click();
      return;
    }
    if (!DlgNo) {
      DlgCancel = false;
      WillCloseApp = false;
      return;
    }
    DlgNo = false;
    ProjChange = false;
  }
  ReadyClose = true;
  platform::WaitMoreThan(20);
  Step(*this, "ShutDownApp");
  ShutDownApp();
}

void TFormMain::StopReset() {
  for (int k = 2; k <= 60; ++k) Song.Slot[k].Led = Song.Slot[k].Box == 0 ? 30 : 0;
  Song.Slot[1].Led = 0;
  ResetKeys();
  DeselectSlots();
  ResetStepLights();
  RepaintSlotLights();
  if (ProgrBarSeqPlay) ProgrBarSeqPlay->update();
  for (int t = 1; t <= 4; ++t)
    if (SpBtnKeyBrd[t]) SpBtnKeyBrd[t]->update();
}

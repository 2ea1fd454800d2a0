// The transport of the main window: the player's creation and wiring, Play, Pause and Stop with
// the pause state, positioning by a click on the sheet, the volume and speed bars, the output
// device, and the player's events that move the position bar down the sheet.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <cmath>
#include <exception>
#include <utility>

#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/playback/MidiFile3.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/window/LyricForms.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

namespace {

// Turns clicks, shortcuts and player events into one consistent transport state. A menu item
// clicks its button, the button's handler calls PlayFile, PauseFile or StopFile, and the player's
// callbacks come back to move the bar on the sheet. The state is the player's Playing() together
// with bPaused, which SetPlayPosition also sets so that the next Play goes on from the chosen
// place. These three constants are the object names by which the buttons are found, both in this
// window and in the lyrics dialog.
const QString kPlay = QStringLiteral("BtnPlay");
const QString kPause = QStringLiteral("BtnPause");
const QString kStop = QStringLiteral("BtnStop");

// Sets a speed button down and the others of its group in the same window up; no handler runs.
void SetGroupDown(ui::TSpeedButton* button) {
  // A null button is accepted, so callers can pass the result of findChild() straight in.
  if (!button) return;
  // Buttons without a group share the empty name; without this test, pressing one would release
  // the others.
  if (!button->GroupName.isEmpty())
    for (ui::TSpeedButton* other : button->window()->findChildren<ui::TSpeedButton*>())
      if (other != button && other->GroupName == button->GroupName) other->SetIsPressed(false);
  button->SetIsPressed(true);
}

}  // namespace

void TFormMain::BuildTransport() {
  MenuActions = menuBar()->addMenu(QStringLiteral("Actions"));
  MenuActions->setObjectName(QStringLiteral("MenuActions"));
  // The menu items press the buttons, so that the buttons show what the menu did.
  auto add = [this](const char* name, const QString& caption, ui::TSpeedButton* button,
                    QList<QKeySequence> keys) {
    QAction* action = MenuActions->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // The button pointer is copied into the lambda, so the buttons must exist before
    // BuildTransport runs and must outlive the actions.
    connect(action, &QAction::triggered, this, [button] { button->Click(); });
    return action;
  };
  menuPlay = add("menuPlay", QStringLiteral("Play"), BtnPlay,
                 {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  menuPause =
      add("menuPause", QStringLiteral("Pause"), BtnPause, {QKeySequence(Qt::CTRL | Qt::Key_P)});
  menuStop = add("menuStop", QStringLiteral("Stop"), BtnStop, {QKeySequence(Qt::CTRL | Qt::Key_S)});
  // Closed until EnableFileMenus opens it for a song.
  MenuActions->setEnabled(false);

  BtnPlay->OnClick = [this](QObject*) { BtnPlayClick(); };
  BtnPause->OnClick = [this](QObject*) { BtnPauseClick(); };
  BtnStop->OnClick = [this](QObject*) { BtnStopClick(); };
  TbVolume->OnChange = [this](QObject*) { TbVolumeChange(); };
  TbSpeed->OnChange = [this](QObject*) { TbSpeedChange(); };
  CbSynthesizer->OnChange = [this](QObject*) { CbSynthesizerChange(); };
  connect(MusicNotes, &TMusicNotesPanel::OnSheetMouseDown, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
            TMusicNotes& notes = MusicNotes->Notes();
            // A click sets the position when it is a left click on a laid-out sheet that belongs
            // to a named file; lyrics editing is ruled out below.
            if (button != Qt::LeftButton || !notes.HasLayout() || notes.FileName().isEmpty())
              return;
            if (notes.Options() && notes.Options()->isLyricsEditing) return;
            MusicNotesSheetMouseDown(MusicNotes, MusicNotes->PulseTimeForPoint(at));
          });
}

void TFormMain::SetTransportButtonDown(const QString& name, bool here, bool inLyricDialog) {
  if (here) SetGroupDown(findChild<ui::TSpeedButton*>(name));
  // FormAddLyrics goes first and ownAddLyrics_ stands in when it is null. With neither, the
  // dialog's part is skipped.
  TFormAddLyrics* dialog = FormAddLyrics ? FormAddLyrics : ownAddLyrics_;
  if (inLyricDialog && dialog) SetGroupDown(dialog->findChild<ui::TSpeedButton*>(name));
}

// ---- The player ----

void TFormMain::CreatePlayer() {
  // The flag is set as the last step of the try block, so a call after a failed one tries again,
  // while a call after success does nothing.
  if (bMidiPlayerReady) return;
  try {
    MidiPlayer = std::make_unique<player::TMidiPlayer3>();
    MidiPlayer->ResetDevice(player::GM);
    if (FormInstruments) MidiPlayer->SetInhibitProgChange(FormInstruments->InhibitProgChange());
    MidiPlayer->SkipExclusiveMsg(true);
    MidiFile2 = std::make_unique<playback::TMidiFile3>();
    // The player gets a bare pointer; MidiFile2 stays the owner and must live as long as the
    // player uses it.
    MidiPlayer->SetMidiFile(MidiFile2.get());
    MidiPlayer->OnArrivedAtFirePos = [this](uint32_t time, uint32_t ticks, int32_t& action) {
      MidiPlayerArrivedAtFirePos(time, ticks, action);
    };
    MidiPlayer->OnPlayEnd = [this](QObject* sender) { MidiPlayerPlayEnd(sender); };
    MidiPlayer->OnMidiEvent = [this](int32_t track, const playback::TMidiEvent& event) {
      MidiPlayerMidiEvent(track, event);
    };
    MidiPlayer->OnPosUpdate = [this](uint32_t time, uint32_t ticks) {
      MidiPlayerPosUpdate(time, ticks);
    };
    connect(MidiPlayer.get(), &player::TMidiPlayer3::ShowStopPressed, this,
            [this] { SetTransportButtonDown(kStop, true, true); });
    FillSynthList();
    // The handler is taken out while the value is set, then TbVolumeChange is called by hand. The
    // volume thus reaches the player once, even if the bar already stood at -102.
    const ui::Handler handler = std::exchange(TbVolume->OnChange, {});
    TbVolume->SetValue(-102);
    TbVolume->OnChange = handler;
    TbVolumeChange();
    bMidiPlayerReady = true;
  } catch (const std::exception&) {
    // Without a player the transport commands do nothing.
  }
}

void TFormMain::FillSynthList() {
  if (!MidiPlayer) return;
  CbSynthesizer->Clear();
  QStringList names;
  for (int i = 0; i < MidiPlayer->MidiOutDevices(); ++i) names << MidiPlayer->MidiOutProductName(i);
  CbSynthesizer->AddItems(names);
  const QString opened = MidiPlayer->OpenedMidiOut();
  if (opened.isEmpty()) return;
  // Showing the open device is no choice of the user's: nothing is reopened.
  const ui::Handler handler = std::exchange(CbSynthesizer->OnChange, {});
  // indexOf() gives -1 when the open device is not among the listed names.
  CbSynthesizer->SetItemIndex(names.indexOf(opened));
  CbSynthesizer->OnChange = handler;
}

void TFormMain::CbSynthesizerChange() {
  if (!MidiPlayer) return;
  MidiPlayer->SelectMidiOut(CbSynthesizer->currentText());
  // The newly chosen device has none of the earlier settings, so the reset, the volume and the
  // instruments are sent again, with the reset first so that it does not undo the others.
  MidiPlayer->ResetDevice(player::GM);
  TbVolumeChange();
  if (FormInstruments) FormInstruments->ReassignInstrument();
}

void TFormMain::TbVolumeChange() {
  const int position = TbVolume->RoundedValue();
  // The bar runs on negative values. At -102 the tooltip shows 102 / 1.27 = 80.3, rounded to 80,
  // while the player gets the volume 102.
  TbVolume->setToolTip(QString::number(static_cast<int>(std::nearbyint(-position / 1.27))));
  try {
    if (MidiPlayer) MidiPlayer->SetMasterVolume(static_cast<uint8_t>(-position), 0);
  } catch (const std::exception&) {
    // A device that refuses the volume plays on at its own.
  }
}

void TFormMain::TbSpeedChange() {
  const int position = TbSpeed->RoundedValue();
  TbSpeed->setToolTip(QString::number(-position) + QLatin1Char('%'));
  // The bar holds the negated percentage: -100 is normal speed, 1.0, and the range -150 to -50 set
  // in ResetPlayerBars gives 1.5 to 0.5.
  if (MidiPlayer) MidiPlayer->SetSpeed(-position / 100.0);
}

void TFormMain::ResetPlayerBars() {
  // Both handlers are out while the values and the range change, so no value on the way reaches
  // the player; the two calls at the end send the final ones.
  const ui::Handler volume = std::exchange(TbVolume->OnChange, {});
  const ui::Handler speed = std::exchange(TbSpeed->OnChange, {});
  TbVolume->SetValue(-102);
  TbSpeed->SetRange(-150, -50);
  TbSpeed->SetValue(-100);
  TbVolume->OnChange = volume;
  TbSpeed->OnChange = speed;
  TbVolumeChange();
  TbSpeedChange();
}

// ---- Play, pause, stop ----

bool TFormMain::PlayFile() {
  if (!MidiPlayer || MidiPlayer->Playing()) return false;
  if (!MidiPlayer->ReadyToPlay()) {
    ShowWarning(QStringLiteral("No MIDI file opened."));
    SetTransportButtonDown(kStop, true, true);
    return false;
  }
  bool fromStart = false;
  const int barAt = MusicNotes->GetPositionBarLocation();
  // While lyrics are edited, playing starts at the bar. Otherwise a pause is resumed. What is
  // left, editing without a bar or a song that is not paused, starts at the beginning.
  if (bIsLyricsEditing && barAt >= 0) {
    MidiPlayer->StartPlaying(static_cast<uint32_t>(barAt));
  } else if (!bIsLyricsEditing && bPaused) {
    MidiPlayer->ResumePlaying();
  } else {
    fromStart = true;
    MidiPlayer->StartPlaying();
  }
  // Instruments go back to their defaults on a start from the beginning; a resumed song keeps
  // those it had.
  if (fromStart && MidiPlayer->InhibitProgChange() && FormInstruments)
    FormInstruments->SetToAllDefault();
  // The player is asked again because a start may not have taken effect; bPaused then keeps its
  // value.
  if (!MidiPlayer->Playing()) return false;
  bPaused = false;
  return true;
}

bool TFormMain::PauseFile() {
  if (!MidiPlayer || !MidiPlayer->Playing()) return false;
  MidiPlayer->StopPlaying();
  // A pause is a stop with this flag set: PlayFile sees it and resumes instead of starting over.
  bPaused = true;
  return true;
}

bool TFormMain::StopFile() {
  if (!MidiPlayer || !MidiPlayer->Playing()) return false;
  MidiPlayer->StopPlaying();
  if (bIsLyricsEditing) MusicNotes->LocatePositionBar(-1, false, false);
  return true;
}

void TFormMain::BtnPlayClick() {
  MemoTxt->hide();
  // Rewinds unless paused. SetPlayPosition sets bPaused, so outside lyrics editing PlayFile then
  // resumes from tick 0 and does not take its start branch.
  if (!bPaused) SetPlayPosition(0, true, false);
  // A Play that found nothing to play has put the Stop buttons down.
  if (PlayFile()) SetTransportButtonDown(kPlay, false, true);
}

void TFormMain::BtnPauseClick() {
  MemoTxt->hide();
  if (MidiPlayer && MidiPlayer->Playing()) {
    PauseFile();
    // The player has shown its Stop buttons pressed on stopping: a pause shows Pause.
    SetTransportButtonDown(kPause, true, true);
  } else {
    SetTransportButtonDown(kStop, true, true);
  }
}

void TFormMain::BtnStopClick() {
  // Stopping must come first, since SetPlayPosition refuses to move while the player is playing.
  StopFile();
  SetPlayPosition(0, true, false);
  SetTransportButtonDown(kStop, false, true);
  MemoTxt->hide();
}

bool TFormMain::SetPlayPosition(int TickVal, bool AutoScroll, bool ScrollGradually) {
  if (!MidiPlayer || MidiPlayer->Playing() || !MidiPlayer->ReadyToPlay()) return false;
  playback::TMidiFile3* file = MidiPlayer->MidiFile();
  // A track that had reached its end is opened again, so that it can play from the new position.
  for (int i = 0; i < file->TrackCount(); ++i) file->GetTrack(i)->SetEndOfTrack(false);
  bPaused = true;
  // The player takes an unsigned tick, and -1 would turn into 4294967295, so negative values
  // become 0 for it. The bar still gets the value as passed.
  MidiPlayer->SetCurrentPos(static_cast<uint32_t>(std::max(TickVal, 0)));
  MusicNotes->LocatePositionBar(TickVal, AutoScroll, ScrollGradually);
  return true;
}

void TFormMain::MusicNotesSheetMouseDown(QObject*, int StartTime) {
  // A negative time is no position on the sheet and is ignored.
  if (StartTime >= 0) SetPlayPosition(StartTime, false, false);
}

// ---- The player's events ----

void TFormMain::MidiPlayerPosUpdate(uint32_t, uint32_t TicksPos) {
  // The bar is placed by ticks, so the time argument goes unused.
  MusicNotes->LocatePositionBar(static_cast<int>(TicksPos), true, true);
}

void TFormMain::MidiPlayerPlayEnd(QObject*) {
  MusicNotes->LocatePositionBar(-1, false, false);
  if (AddProgress || RemoveLyr) {
    // While lyrics are being added or removed, the end of the song leaves that mode through its
    // menu item, the same path as the user's own choice. trigger() does nothing if the item is
    // disabled.
    if (QAction* exit = findChild<QAction*>(QStringLiteral("MenuExitLyricsEditing")))
      exit->trigger();
  } else {
    SetPlayPosition(0, true, false);
  }
  // Must come after SetPlayPosition, which sets the flag. With it down, the next BtnPlayClick
  // rewinds first.
  bPaused = false;
}

void TFormMain::MidiPlayerMidiEvent(int32_t, const playback::TMidiEvent& Event) {
  // The upper four bits of a MIDI status byte are the kind of message and the lower four the
  // channel. 0xC3 & 0xF0 is 0xC0, a program change, here on channel 3 counted from 0.
  if ((Event.Event & 0xF0) == 0xC0 && FormInstruments) FormInstruments->GetChannelEvent(Event);
}

void TFormMain::MidiPlayerArrivedAtFirePos(uint32_t, uint32_t, int32_t& Action) {
  // The engine waits for this answer; stopping releases it, so the pass ends at once.
  BtnStopClick();
  // BtnStopClick shows Stop in the lyrics dialog alone; this call also puts the button down in
  // this window.
  SetTransportButtonDown(kStop, true, true);
  Action = 1;
}

// ---- What other windows ask ----

TFormMain::TFileProperty TFormMain::GetFileProperty() const {
  TFileProperty property;
  // Without a ready player the caller gets the untouched default structure, so Valid has to be
  // read before the other fields.
  if (!MidiPlayer || !MidiPlayer->ReadyToPlay()) return property;
  const playback::TMidiFile3* file = MidiPlayer->MidiFile();
  property.Valid = true;
  property.FileFormat = file->Format();
  property.TickUnit = file->TickUnit();
  property.TicksPerQuarter = file->TicksPerQuarter();
  property.Tracks = file->TrackCount();
  property.PlayTime = static_cast<int>(file->Duration());
  property.PlayTicks = static_cast<int>(file->PlayTicks());
  return property;
}

TFormMain::TPlayerState TFormMain::PlayerState() const {
  if (!MidiPlayer || !MidiPlayer->ReadyToPlay()) return TPlayerState::psNotReady;
  if (MidiPlayer->Playing()) return TPlayerState::psPlaying;
  // Moving the position while stopped sets bPaused as well, so that state is reported as paused
  // too.
  if (bPaused) return TPlayerState::psPaused;
  return TPlayerState::psStopped;
}

void TFormMain::LocatePositionBar(int Pos, bool ScrollGradually) {
  // Requests from outside do not move the bar during lyrics editing. The player's own events call
  // MusicNotes directly and still do.
  if (!bIsLyricsEditing) MusicNotes->LocatePositionBar(Pos, true, ScrollGradually);
}

void TFormMain::LocateBeginEndBar(int BeginPos, int EndPos) {
  if (!bIsLyricsEditing) MusicNotes->LocateBeginEndBar(BeginPos, EndPos);
}

}  // namespace clefwarden

// The buttons of the track rows: clear, divide, note entry and chord setting.
#include "compose/TrackHelpers.h"
#include "compose/TrackLists.h"
#include "sequencer/SeqTimer.h"
#include "ui/DialogService.h"

using compose::SenderTag;

namespace {

constexpr int kNoteEntryOffImage = 17;
constexpr int kNoteEntryOnImage = 16;

}  // namespace

// The tag alone picks the track, so the generators, the beat lists and the Song button pass in a
// track's button to clear it just as a click does.
void TFormMain::SpBtnReset1Click(QObject* Sender) {
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 12) {
    if (t <= 4) StopTrack(t);
    ClearTrack(t);
    // An emptied drum track loses the mark that RandomizeDrumTrack gave it.
    if (t >= 5) Randomized[t] = false;
  }
  EditSignal();
}

void TFormMain::SpBtnDiv1Click(QObject* Sender) {
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 12) {
    if (t <= 4) StopTrack(t);
    DivideTrack(t);
  }
  EditSignal();
}

void TFormMain::SpBtnKeyBrd1Click(QObject* Sender) {
  // Note entry cannot be chosen during playback or pause: all four buttons are released, and the
  // return comes before the undo state is touched.
  if (IsPlaying() || Paused) {
    for (int u = 1; u <= 4; ++u) {
      SpBtnKeyBrd[u]->SetIsPressed(false);
      SpBtnKeyBrd[u]->ImageIndex = kNoteEntryOffImage;
    }
    return;
  }
  // On an empty grid the click is no edit: the undo state goes back to what it was, so a
  // snapshot that an earlier edit scheduled is still written.
  compose::UndoStateKeeper undo(*this);
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 4) {
    // Choosing one track releases the other three, so at most one takes note entry.
    for (int u = 1; u <= 4; ++u)
      if (u != t) {
        SpBtnKeyBrd[u]->SetIsPressed(false);
        SpBtnKeyBrd[u]->ImageIndex = kNoteEntryOffImage;
      }
    if (SpBtnKeyBrd[t]->IsPressed()) {
      SpBtnKeyBrd[t]->ImageIndex = kNoteEntryOnImage;
      ui::Dialogs().ShowMessage(QStringLiteral("Manually note adding selected. The program will "
                                               "clear all notes from track %1 when starting.")
                                    .arg(t));
    } else {
      SpBtnKeyBrd[t]->ImageIndex = kNoteEntryOffImage;
    }
  }
  bool any = false;
  for (int u = 1; u <= 4; ++u) any = any || SpBtnKeyBrd[u]->IsPressed();
  // The timer runs just as long as one of the four buttons is pressed.
  TimerAddNote->SetEnabled(any);
  ApplyChangedRule();
  if (CellUsed) {
    undo.Keep();
    EditSignal();
  }
}

// The setting is held in two places that must stay equal. Picture, hint and Chord follow only with
// ShowChordSetting.
void TFormMain::SetChordSetting(int track, int setting) {
  Song.Settings.melodic[track].chord = setting;
  PanelBtnChordTag[track].store(setting);
}

void TFormMain::ShowChordSetting(int track) {
  const int setting = Song.Settings.melodic[track].chord;
  PanelBtnChordTag[track].store(setting);
  const auto look = compose::ChordLookOf(setting);
  // A setting without a look, or a button not yet made, leaves Chord, picture and hint as they
  // were.
  if (!look || !SpBtnChord[track]) return;
  // The track is stopped before Chord changes, so notes begun with the old chord do not carry
  // over.
  StopTrack(track);
  Chord[track] = look->chord;
  SpBtnChord[track]->ImageIndex = look->image;
  SpBtnChord[track]->setToolTip(QString::fromLatin1(look->hint));
}

void TFormMain::SpBtnChord1Click(QObject* Sender) {
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 4) {
    // Stored first, because ShowChordSetting reads the setting back from the song.
    SetChordSetting(t, compose::NextChordSetting(Song.Settings.melodic[t].chord));
    ShowChordSetting(t);
  }
  EditSignal();
}

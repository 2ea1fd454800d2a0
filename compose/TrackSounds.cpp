// What each track sounds with and which track the keyboard plays: the instrument and
// percussion-sound boxes, and the keyboard-track buttons.
#include "compose/TrackHelpers.h"
#include "compose/TrackLists.h"
#include "ui/SpinBox.h"

using compose::SenderTag;

void TFormMain::CBoxInstrTr1Change(QObject* Sender) {
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 4) {
    SpinBoxCh->SetValue(t);
    SelChVol = TrVol[t];
    DoChChange();
    ShowTrackButtonPressed(t);
  }
  EditSignal();
}

void TFormMain::CBoxDrum5Change(QObject* Sender) {
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 5 && t <= 12 && CBoxDrum[t]) {
    Song.Settings.drum[t].sound = CBoxDrum[t]->ItemIndex();
    dP[t] = static_cast<uint8_t>(CBoxDrum[t]->ItemIndex() + compose::kFirstDrumKey);
  }
  EditSignal();
}

void TFormMain::SpBtnTrack1Click(QObject* Sender) {
  // Choosing the keyboard's track is no edit: the snapshot that the instrument box and the
  // channel sliders schedule on the way is withdrawn, and one that was pending stays.
  compose::UndoStateKeeper undo(*this);
  BlockUndo = true;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 4) {
    CBoxInstrTr1Change(CBoxInstrTr[t]);
  } else if (t == 10) {
    SpinBoxCh->SetValue(10);
    SelChVol = TrVol[10];
    DoChChange();
    ShowTrackButtonPressed(10);
  }
  ResetKeys();
}

void TFormMain::ShowTrackButtonPressed(int track) {
  for (int t = 1; t <= 4; ++t)
    if (SpBtnTrack[t]) {
      SpBtnTrack[t]->SetIsPressed(t == track);
      SpBtnTrack[t]->ImageIndex = t == track ? compose::kSelectedImage : compose::kNotSelectedImage;
    }
  if (BtnCh10) {
    BtnCh10->SetIsPressed(track == 10);
    BtnCh10->ImageIndex = track == 10 ? compose::kSelectedImage : compose::kNotSelectedImage;
  }
}

void TFormMain::SelectPercussionChannel() {
  BtnCh10->Click();
}

void TFormMain::RunTrackSoundHandlers() {
  for (int t = 1; t <= 4; ++t) SpBtnChord1Click(SpBtnChord[t]);
  for (int t = 5; t <= 12; ++t) CBoxDrum5Change(CBoxDrum[t]);
}

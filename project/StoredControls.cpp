/*
 * Brings stored values into the song by way of the window's controls and their handlers. The small
 * setters absorb missing controls and unusable list indexes, and the Shown overloads read the
 * control back so that the caller keeps what it really took. The two track functions build on
 * these setters; they index the control arrays unchecked, so the track number must be in range.
 */
#include "project/StoredControls.h"

#include "platform/audio/WavePlayer.h"
#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace project {

bool SetIndex(QComboBox* box, int64_t index) {
  // The range is checked in 64 bits before the cast to int; 4294967297 is refused here instead of
  // being narrowed to 1.
  if (!box || index < 0 || index >= box->count()) return false;
  if (auto* own = dynamic_cast<ui::TComboBox*>(box))
    own->SetItemIndex(static_cast<int>(index));
  else
    box->setCurrentIndex(static_cast<int>(index));
  return true;
}

void SetSpin(ui::TSpinBox* box, int64_t value) {
  if (box) box->SetValue(static_cast<double>(value));
}

void SetBar(ui::TTrackBar* bar, double value) {
  if (bar) bar->SetValue(value);
}

double Shown(ui::TSpinBox* box, double value) {
  if (!box) return value;
  box->SetValue(value);
  return box->Value();
}

int64_t Shown(ui::TSpinBox* box, int64_t value) {
  if (!box) return value;
  box->SetValue(static_cast<double>(value));
  return platform::Round(box->Value());
}

int64_t Shown(ui::TTrackBar* bar, int64_t value) {
  if (!bar) return value;
  bar->SetValue(static_cast<double>(value));
  return platform::Round(bar->Value());
}

int32_t Shown(QComboBox* box, int32_t index) {
  if (!box) return index;
  // The result of SetIndex is ignored on purpose: with entry 2 selected in a list of five, a
  // stored 9 is refused and 2 is returned.
  SetIndex(box, index);
  return box->currentIndex();
}

void EnableSoundBox(TFormMain& f, int t) {
  if ((t != 9 && t != 10) || !f.CBoxDrum[t]) return;
  const platform::audio::WavePlayer* player = t == 9 ? f.ALWavePlayer9 : f.ALWavePlayer10;
  f.CBoxDrum[t]->setEnabled(!player || player->FileName().isEmpty());
}

void SetSolo(TFormMain& f, int item, bool on) {
  ui::TSpeedButton* b = item == 0 ? f.SpBtnSoloA : f.SpBtnSolo[item];
  // The handler toggles, so calling it when the state already matches would reverse it.
  if (b && f.ItemSoloed(item) != on) f.SpBtnSoloAClick(b);
}

void SetMute(TFormMain& f, int item, bool on) {
  ui::TSpeedButton* b = item == 0 ? f.SpBtnMuteA : f.SpBtnMute[item];
  if (b && f.ItemMuted(item) != on) f.SpBtnMuteAClick(b);
}

void ShowMelodicTrack(TFormMain& f, int t, const song::MelodicTrack& m) {
  SetSolo(f, t, m.solo);
  SetMute(f, t, m.mute);
  SetIndex(f.CBoxRoot[t], m.root);
  SetIndex(f.CBoxKey[t], m.key);
  f.SetChordSetting(t, m.chord);
  f.ShowChordSetting(t);
  // Tracks 2 and 3 have no density box, track 2 no width box.
  SetSpin(f.SpinDens[t], m.density);
  SetSpin(f.SpinWidth[t], m.width);
}

void ShowDrumTrack(TFormMain& f, int t, const song::DrumTrack& d) {
  SetSolo(f, t, d.solo);
  SetMute(f, t, d.mute);
  // The handler runs only for an accepted index, so a refused sound leaves the track's own sound
  // alone.
  if (SetIndex(f.CBoxDrum[t], d.sound)) f.CBoxDrum5Change(f.CBoxDrum[t]);
  EnableSoundBox(f, t);
  SetSpin(f.SpinSeq[t], d.sequence);
  SetSpin(f.SpinDens[t], d.density);
}

}  // namespace project

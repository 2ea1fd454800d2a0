#pragma once
// Stored values shown on the main window's controls, so that each control's handler applies the
// value: what the project open, the older format's open and the track import share. A control
// the window does not have (null) takes nothing.
//
// GUI thread only.
#include <algorithm>
#include <cstdint>

#include "song/Tracks.h"

class QComboBox;
class TFormMain;
namespace ui {
class TSpinBox;
class TTrackBar;
}  // namespace ui

namespace project {

// An index that the list does not have leaves the box as it is; returns whether the box took it.
bool SetIndex(QComboBox* box, int64_t index);
void SetSpin(ui::TSpinBox* box, int64_t value);
void SetBar(ui::TTrackBar* bar, double value);

// The control shows `value`, and its handler runs if that changes it. Returns what the control
// shows, for the song to keep: `value`, or the nearest one the control can take; an index the
// list does not have leaves the box as it is. Without the control, `value` itself.
double Shown(ui::TSpinBox* box, double value);
int64_t Shown(ui::TSpinBox* box, int64_t value);
int64_t Shown(ui::TTrackBar* bar, int64_t value);
int32_t Shown(QComboBox* box, int32_t index);

// The sound box of drum track 9 or 10 is enabled only while the track has no sample.
void EnableSoundBox(TFormMain& f, int t);

template <class T>
T Clamped(int64_t v, int64_t lo, int64_t hi) {
  return static_cast<T>(std::clamp(v, lo, hi));
}

// Item 0 is the audio file, 1 to 12 the tracks. The item's button is clicked only when the item
// is in the other state.
void SetSolo(TFormMain& f, int item, bool on);
void SetMute(TFormMain& f, int item, bool on);

// A stored track taken in as the user's own changes would: the controls of track t (1 to 4) show
// its solo, mute, root, key, density and width, and the song takes its chord mode.
void ShowMelodicTrack(TFormMain& f, int t, const song::MelodicTrack& m);
// The same for a stored drum track t (5 to 12): solo, mute, sound, sequences and density. A sound
// the list does not have leaves the box and the track's sound as they are.
void ShowDrumTrack(TFormMain& f, int t, const song::DrumTrack& d);

}  // namespace project

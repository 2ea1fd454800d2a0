#pragma once
// Stored values put back on the main window through its controls, so that each control's
// handler applies the value: what the project open, the older format's open and the track
// import share. A control the window does not have (null) takes nothing.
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

template <class T>
T Clamped(int64_t v, int64_t lo, int64_t hi) {
  return static_cast<T>(std::clamp(v, lo, hi));
}

// Item 0 is the audio file, 1 to 12 the tracks. The item's button is clicked only when the item
// is in the other state.
void SetSolo(TFormMain& f, int item, bool on);
void SetMute(TFormMain& f, int item, bool on);

// A stored track shown on the controls of track t (1 to 4): solo, mute, root, key, chord mode,
// density and width.
void ShowMelodicTrack(TFormMain& f, int t, const song::MelodicTrack& m);
// A stored track shown on the controls of track t (5 to 12): solo, mute, sound, sequences and
// density. A sound the list does not have leaves the box and the track's sound as they are; the
// sound box of tracks 9 and 10 is enabled only while the track has no sample.
void ShowDrumTrack(TFormMain& f, int t, const song::DrumTrack& d);

}  // namespace project

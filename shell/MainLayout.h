#pragma once
// Parts of the main window's design that the layout adds around the controls of other
// subsystems: the group captions of the rows and the names of the track rows.
#include <QString>

class TFormMain;

namespace main_layout {

// The mixer row (each solo and mute pair captioned with its item), the equalizer beside the
// shell controls, the audio row in its groups (audio file, samples of tracks 9 and 10, effect,
// recording), and each track volume slider on its track's control bar.
void GroupControls(TFormMain& f);

// Each track row names its track in the label strip of its first box, and follows its
// instrument or percussion sound.
void NameTrackRows(TFormMain& f);

// The name a track row shows for an item of its sound list ("25 Acoustic Guitar" on track 2:
// "2: Acoustic Guitar").
QString TrackRowName(int track, const QString& soundItem);

}  // namespace main_layout

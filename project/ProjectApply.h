#pragma once
// A project value taken into the main window, the other half of ProjectGather.h: its song goes
// into the window's song, which the controls then show, and the window's own settings go to their
// controls; each control's handler applies its value for the subsystem that owns it. The value
// has been read and checked whole before any of this runs.
//
// GUI thread only. The message boxes of missing files are modal; the apply waits for them.
#include <QString>

#include "project/format/ProjectValue.h"

class TFormMain;

namespace project {

struct ApplyMode {
  bool beat = false;    // a drum-beat preset: only the drum part and the slots are taken
  QString projectName;  // the project the song will belong to; names its lyrics file
};

// Settings, tracks, cells and slots, in the order of the file.
void ApplyProject(TFormMain& f, const ProjectValue& v, const ApplyMode& mode);
// The external channel selection, applied once the channels are set up.
void ApplyChannelSelect(TFormMain& f, const ProjectValue& v);
// The wave sample of track 9 or 10: the old one unloaded, then `path` loaded (empty: none); a
// missing or unreadable file is reported and leaves the track without a sample.
void ApplySample(TFormMain& f, int track, const QString& path);

}  // namespace project

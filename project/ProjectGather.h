#pragma once
// The song as the project file keeps it, taken from the main window's song, the device
// settings and what else its controls and fields hold: a copy of values, no file work, quick
// enough to take while a song plays.
//
// GUI thread only. Line 172 (the lyrics file) is left empty: the writer that uses the value
// decides what it names.
#include "project/format/ProjectValue.h"

class TFormMain;

namespace project {

ProjectValue GatherProject(const TFormMain& f);

}  // namespace project

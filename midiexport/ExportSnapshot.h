#pragma once
// Takes what the export reads of the song from the main window, in one step on the GUI thread.
#include "midiexport/export/ExportSong.h"

class TFormMain;

namespace midiexport {

ExportSong TakeExportSong(const TFormMain& f);

}  // namespace midiexport

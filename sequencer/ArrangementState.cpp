// The song arrangement as playback reads it: which box each slot plays, the slot lights and
// the song's length. A new song plays box 1 in slot 1.
#include <QProgressBar>

#include "platform/core/Numbers.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"

void TFormMain::UpdateSongLength() {
  int slots = 0;
  while (slots < 60 && !Edit[slots + 1].Text.isEmpty()) ++slots;
  SelManBxs = static_cast<uint8_t>(slots);
  if (SpBtnRptTag > 0) {
    TotBoxes = SpBtnRptTag * slots;
    TotCells = TotBoxes * 32;
    if (ProgrBarSeqPlay) ProgrBarSeqPlay->setMaximum(TotCells);
    const long double ms = static_cast<long double>(TimerBPM->Interval()) * TotCells;
    const int64_t seconds = platform::Round(ms / 1000 + SpBtnDlyTag);
    SongLengthText = QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
  } else {
    SongLengthText = QStringLiteral("Repeat");
  }
}

void TFormMain::RepaintSlotLights() {}

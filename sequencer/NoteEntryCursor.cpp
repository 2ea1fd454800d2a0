// The note-entry cursor: the cell of the step just played turns pending on the chosen track,
// and the step before it goes back to empty when no note came.
#include <QMetaObject>

#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"
#include "ui/SpeedButton.h"

void TFormMain::TimerAddNoteTimer(QObject*) {
  // Timer thread. While one move waits for the GUI thread, further events add nothing.
  if (cursorQueued_.exchange(true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        cursorQueued_.store(false);
        MoveNoteEntryCursor();
      },
      Qt::QueuedConnection);
}

void TFormMain::MoveNoteEntryCursor() {
  auto cellAt = [](int track, int p) {
    return song::MainCellNr(track, (p - 1) / 16 + 1, (p - 1) % 16 + 1);
  };
  for (int t = 1; t <= 4; ++t) {
    if (!SpBtnKeyBrd[t] || !SpBtnKeyBrd[t]->IsPressed()) continue;
    const int p = TimerAddNote->Tag;
    if (p < 1 || p > 128) continue;
    const int before = cellAt(t, p == 1 ? 128 : p - 1);
    if (Song.Cells.Color(before) == song::kYellow) Song.Cells.SetColor(before, song::kCadetBlue);
    Song.Cells.SetColor(cellAt(t, p), song::kYellow);
    TimerAddNote->Tag = 0;
  }
}

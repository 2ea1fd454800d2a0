// The grid routines of the main window. Each takes its cell from CellNr; a number that names no
// cell changes nothing. GUI thread only.
#include <QComboBox>
#include <algorithm>

#include "grid/GridPanel.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"

using namespace grid;
using namespace song;

void TFormMain::ToggleCell() {
  const int n = CellNr;
  if (IsCellNr(n)) Song.Cells.SetColor(n, ToggledColor(RowKindOf(n), Song.Cells.Color(n)));
  ApplyChangedRule();
}

void TFormMain::ClearCell() {
  const int n = CellNr;
  if (!IsCellNr(n)) return;
  Song.Cells.SetColor(n, EmptyColor(n));
  if (IsNoteCell(n)) {
    // The key stays: it is written again with the next note.
    Song.Cells.SetNoteNumber(n, 0);
    Song.Cells.SetHint(n, QString());
  }
}

void TFormMain::ClearAllCells() {
  for (CellNr = 0;; ++CellNr) {
    ClearCell();
    if (CellNr == kCellCount - 1) break;
  }
}

void TFormMain::CheckCellsUsed() {
  CellUsed = HoldsNotes(Song);
  // Like the grid's other scans, it leaves CellNr on the last cell.
  CellNr = kCellCount - 1;
}

bool TFormMain::SongHoldsWork() {
  CheckCellsUsed();
  return song::HoldsWork(CellUsed, sOrigFile, sTxtFileName);
}

void TFormMain::MarkCellPending() {
  // The generators' work area: track 1 boxes 1-3, then tracks 3 and 4 boxes 1-2.
  const int i = CellNr;
  int track, j;
  if (i < 48) {
    track = 1;
    j = i;
  } else if (i < 80) {
    track = 3;
    j = i - 48;
  } else if (i < 112) {
    track = 4;
    j = i - 80;
  } else {
    return;
  }
  Song.Cells.SetColor(MainCellNr(track, j / 16 + 1, j % 16 + 1), kYellow);
}

void TFormMain::ResetPendingCellsTr(int track) {
  if (track < 1 || track > 4) return;
  for (int i = 0; i < kBoxes * kSteps; ++i) {
    const int n = MainCellNr(track, i / kSteps + 1, i % kSteps + 1);
    if (Song.Cells.Color(n) == kYellow) Song.Cells.SetColor(n, kCadetBlue);
  }
  if (GridPanel) GridPanel->update(TrackRowRect(track));
}

void TFormMain::ToggleTrackCells(int track) {
  if (track < 5 || track > 12) return;
  ClearTrack(track);
  for (int b = 1; b <= kBoxes; ++b)
    for (int s = 1; s <= kSteps; ++s) {
      CellNr = MainCellNr(track, b, s);
      ToggleCell();
    }
}

void TFormMain::SetCellNote() {
  const int n = CellNr;
  if (!IsNoteCell(n) || Song.Cells.Color(n) != kYellow) return;
  // No data byte above 127 reaches a device: such a note is not written and the cell stays
  // pending.
  if (NoteNr > 127) return;
  const int track = (n % 192) / 16 + 1;
  const QComboBox* keyBox = CBoxKey[track];
  const int key = keyBox ? std::clamp(keyBox->currentIndex(), 0, 1) : 0;
  Song.Cells.SetHint(n, NoteNames(NoteNr));
  Song.Cells.SetNoteNumber(n, NoteNr);
  Song.Cells.SetKey(n, static_cast<uint8_t>(key));
  Song.Cells.SetColor(n, kLime);
}

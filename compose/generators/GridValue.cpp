/*
 * Carries out the generators' grid calls on an array of cells, where colour decides what a call
 * may do. Marking turns a cell yellow, and SetCellNote accepts only yellow cells and leaves them
 * lime, so each mark takes one note. Most calls ignore a cell or track they don't cover.
 */
#include "compose/generators/GridValue.h"

namespace compose::generators {

using namespace song;

GridValue::GridValue() {
  for (int n = 0; n < kCellCount; ++n) cells_[static_cast<size_t>(n)].color = EmptyColor(n);
}

void GridValue::MarkCellPending(int index) {
  int track, j;
  if (index >= 0 && index < 48) {
    track = 1;
    j = index;
  } else if (index >= 48 && index < 80) {
    track = 3;
    j = index - 48;
  } else if (index >= 80 && index < 112) {
    track = 4;
    j = index - 80;
  } else {
    return;
  }
  // Index 97 gives j = 17, which is step 2 of box 2 on track 4.
  At(MainCellNr(track, j / kSteps + 1, j % kSteps + 1)).color = kYellow;
}

void GridValue::SetCellNote(int cell, uint8_t note, uint8_t key) {
  if (!IsNoteCell(cell) || At(cell).color != kYellow || note > 127) return;
  At(cell) = {kLime, note, key};
}

void GridValue::WriteNote(int cell, uint8_t note, uint8_t key) {
  if (IsNoteCell(cell)) At(cell) = {kLime, note, key};
}

void GridValue::MoveNote(int cell, uint8_t note) {
  if (IsNoteCell(cell)) At(cell).note = note;
}

void GridValue::SetColor(int cell, uint32_t color) {
  if (IsNoteCell(cell)) At(cell).color = color;
}

void GridValue::ClearCell(int cell) {
  if (!IsCellNr(cell)) return;
  // The key is left as it was, so an emptied cell can differ from a fresh one under operator==.
  At(cell).color = EmptyColor(cell);
  if (IsNoteCell(cell)) At(cell).note = 0;
}

void GridValue::CopyCell(int from, int to) {
  if (IsNoteCell(from) && IsNoteCell(to)) At(to) = At(from);
}

void GridValue::CopyBox(int track, int source, int target) {
  // Logged before the track check, so a copy that is then refused still appears in Copies().
  copies_.push_back({track, source, target});
  if (track < 1 || track > kTracks) return;
  for (int s = 1; s <= kSteps; ++s) {
    const Cell& from = At(MainCellNr(track, source, s));
    Cell& to = At(MainCellNr(track, target, s));
    if (track <= 4)
      to = from;
    else
      to.color = from.color;
  }
}

void GridValue::DivideTrack(int track) {
  if (track < 1 || track > 4) return;
  for (int b = 1; b <= kBoxes; ++b)
    for (int s = 2; s <= kSteps; s += 2) ClearCell(MainCellNr(track, b, s));
}

void GridValue::ToggleTrackCells(int track) {
  if (track < 5 || track > kTracks) return;
  for (int b = 1; b <= kBoxes; ++b)
    for (int s = 1; s <= kSteps; ++s) {
      At(MainCellNr(track, b, s)).color = kAqua;
      // Only tracks 5 to 8 have their off-beat row reset here.
      if (track <= 8) At(OffBeatCellNr(track, b, s)).color = kTomato;
    }
}

}  // namespace compose::generators

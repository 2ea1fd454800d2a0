#include "compose/WindowGrid.h"

#include <QComboBox>

#include "compose/generators/GeneratorRules.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"
#include "ui/SpeedButton.h"

namespace compose {

using namespace song;

void WindowGrid::MarkCellPending(int index) {
  if (index < 0 || index > UINT16_MAX) return;
  f_.CellNr = static_cast<uint16_t>(index);
  f_.MarkCellPending();
}

void WindowGrid::SetCellNote(int cell, uint8_t note, uint8_t key) {
  if (!IsNoteCell(cell)) return;
  QComboBox* keyBox = f_.CBoxKey[PlaceOf(cell).track];
  const bool pending = f_.Song.Cells.Color(cell) == kYellow;
  const int shown = keyBox ? keyBox->currentIndex() : 0;
  const bool switched = keyBox && shown != key;
  if (switched) keyBox->setCurrentIndex(key);
  f_.CellNr = static_cast<uint16_t>(cell);
  f_.NoteNr = note;
  f_.SetCellNote();
  if (switched) keyBox->setCurrentIndex(shown);
  // Without a key box the grid writes the major key; the note keeps its own.
  if (!keyBox && pending && f_.Song.Cells.Color(cell) == kLime) f_.Song.Cells.SetKey(cell, key);
}

void WindowGrid::WriteNote(int cell, uint8_t note, uint8_t key) {
  if (!IsNoteCell(cell)) return;
  TNoteCells& cells = f_.Song.Cells;
  cells.SetHint(cell, NoteNames(note));
  cells.SetNoteNumber(cell, note);
  cells.SetKey(cell, key);
  cells.SetColor(cell, kLime);
}

void WindowGrid::MoveNote(int cell, uint8_t note) {
  if (!IsNoteCell(cell)) return;
  f_.Song.Cells.SetHint(cell, NoteNames(note));
  f_.Song.Cells.SetNoteNumber(cell, note);
}

void WindowGrid::SetColor(int cell, uint32_t color) {
  if (IsNoteCell(cell)) f_.Song.Cells.SetColor(cell, color);
}

void WindowGrid::ClearCell(int cell) {
  if (!IsCellNr(cell)) return;
  f_.CellNr = static_cast<uint16_t>(cell);
  f_.ClearCell();
}

void WindowGrid::CopyCell(int from, int to) {
  if (!IsNoteCell(from) || !IsNoteCell(to)) return;
  TNoteCells& cells = f_.Song.Cells;
  cells.SetNoteNumber(to, cells.NoteNumber(from));
  cells.SetHint(to, cells.Hint(from));
  cells.SetKey(to, cells.Key(from));
  cells.SetColor(to, cells.Color(from));
}

void WindowGrid::CopyBox(int track, int source, int target) {
  f_.CopyTrBox(track, source, target);
}

void WindowGrid::DivideTrack(int track) {
  if (track >= 1 && track <= kTracks) f_.SpBtnDiv1Click(f_.SpBtnDiv[track]);
}

void WindowGrid::ToggleTrackCells(int track) {
  f_.ToggleTrackCells(track);
}

uint32_t WindowGrid::Color(int cell) const {
  return IsCellNr(cell) ? f_.Song.Cells.Color(cell) : 0;
}

uint8_t WindowGrid::NoteNumber(int cell) const {
  return IsCellNr(cell) ? generators::FoldIntoMidi(f_.Song.Cells.NoteNumber(cell)) : 0;
}

}  // namespace compose

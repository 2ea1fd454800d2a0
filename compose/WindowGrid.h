#pragma once
// The generators' grid target on the main window: each call goes through the window's own grid
// routines (with CellNr and NoteNr as they take them), box copies, drum toggling and divide
// button. A note of another key is written with the track's key box showing that key for the
// moment, so that the grid takes it from there as it does for every note; the box shows its own
// key again after.
// GUI thread only.
#include "compose/generators/GridTarget.h"

class TFormMain;

namespace compose {

class WindowGrid final : public generators::GridTarget {
 public:
  explicit WindowGrid(TFormMain& window) : f_(window) {}

  void MarkCellPending(int index) override;
  void SetCellNote(int cell, uint8_t note, uint8_t key) override;
  void WriteNote(int cell, uint8_t note, uint8_t key) override;
  void MoveNote(int cell, uint8_t note) override;
  void SetColor(int cell, uint32_t color) override;
  void ClearCell(int cell) override;
  void CopyCell(int from, int to) override;
  void CopyBox(int track, int source, int target) override;
  void DivideTrack(int track) override;
  void ToggleTrackCells(int track) override;
  uint32_t Color(int cell) const override;
  uint8_t NoteNumber(int cell) const override;

 private:
  TFormMain& f_;
};

}  // namespace compose

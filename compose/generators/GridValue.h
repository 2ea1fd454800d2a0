#pragma once
// The cells of the grid as a plain value, and a GridTarget that works on it the way the window's
// grid routines work on the real cells. Names are not kept: a generated cell's name is always
// the name of its note. Drum and off-beat cells carry their colour only.
#include <array>
#include <cstdint>
#include <vector>

#include "compose/generators/GridTarget.h"
#include "song/NoteCells.h"

namespace compose::generators {

class GridValue final : public GridTarget {
 public:
  struct Cell {
    uint32_t color = song::kCadetBlue;
    uint8_t note = 0;
    uint8_t key = 0;
    bool operator==(const Cell&) const = default;
  };
  struct BoxCopyCall {
    int track;
    int source;
    int target;
    bool operator==(const BoxCopyCall&) const = default;
  };

  GridValue();

  // Cells 0..2047, every one empty at first.
  const Cell& At(int cell) const { return cells_.at(static_cast<size_t>(cell)); }
  Cell& At(int cell) { return cells_.at(static_cast<size_t>(cell)); }
  const Cell& At(int track, int box, int step) const {
    return At(song::MainCellNr(track, box, step));
  }
  Cell& At(int track, int box, int step) { return At(song::MainCellNr(track, box, step)); }
  // The box copies made so far, in order.
  const std::vector<BoxCopyCall>& Copies() const { return copies_; }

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
  uint32_t Color(int cell) const override { return At(cell).color; }
  uint8_t NoteNumber(int cell) const override { return At(cell).note; }

 private:
  std::array<Cell, song::kCellCount> cells_{};
  std::vector<BoxCopyCall> copies_;
};

}  // namespace compose::generators

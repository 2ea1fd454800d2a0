#pragma once
// What a pattern generator does to the grid: the calls it makes, in their order. The window
// carries them out through its own grid routines, box copies, key box and buttons; GridValue
// carries them out on a plain copy of the cells.
//
// Cells are cell numbers of the grid (song/NoteCells.h): the note calls take the main cells of
// tracks 1 to 4; clearing, the box copies and the drum fill also take the drum tracks' cells.
#include <cstdint>

namespace compose::generators {

class GridTarget {
 public:
  virtual ~GridTarget() = default;

  // The grid's pending mark, by its own index: 0..47 steps of boxes 1-3 of track 1, 48..79
  // boxes 1-2 of track 3, 80..111 boxes 1-2 of track 4.
  virtual void MarkCellPending(int index) = 0;
  // A pending cell becomes a note cell with this note, its name and this key (0 major, 1
  // minor); a cell of any other colour stays as it is. The note is a MIDI note 0..127.
  virtual void SetCellNote(int cell, uint8_t note, uint8_t key) = 0;
  // Writes a note cell outright, whatever the cell held: lime, this note, its name, this key.
  virtual void WriteNote(int cell, uint8_t note, uint8_t key) = 0;
  // Gives the cell another note and its name; colour and key stay.
  virtual void MoveNote(int cell, uint8_t note) = 0;
  // Gives a main cell of tracks 1 to 4 another colour; note, name and key stay.
  virtual void SetColor(int cell, uint32_t color) = 0;
  // Empties any cell: a melodic or drum main cell cadet blue (a melodic one with note 0, no
  // name and its key left), an off-beat cell tomato.
  virtual void ClearCell(int cell) = 0;
  // Colour, note, name and key of one cell onto another.
  virtual void CopyCell(int from, int to) = 0;
  // The track's fixed box copy from box `source` onto box `target` (on a drum track the
  // colours of the main row only).
  virtual void CopyBox(int track, int source, int target) = 0;
  // Drum track 5..12 cleared, then every main cell toggled: all hits, the off-beat row of
  // tracks 5 to 8 empty.
  virtual void ToggleTrackCells(int track) = 0;
  // The track's divide: steps 2, 4, ..., 16 of every box emptied.
  virtual void DivideTrack(int track) = 0;

  virtual uint32_t Color(int cell) const = 0;
  // The cell's note as a MIDI note: a number a cell keeps past 0..127 comes folded by octaves.
  virtual uint8_t NoteNumber(int cell) const = 0;
};

}  // namespace compose::generators

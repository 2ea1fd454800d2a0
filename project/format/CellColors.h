#pragma once
// The colour matcher shared by the project loader and the track import. A colour line's number
// goes into ClrNum; MatchCellColor sets CellClr to the cell colour it equals and leaves CellClr
// as it was when it equals none, so such a cell takes the last colour matched, in this load or
// an earlier one. Nothing resets CellClr: it starts at 0 (fully transparent black) and keeps the
// last match for the whole run of the program.
//
// GUI thread only (the loader and the track import both run there).
#include <cstdint>

namespace project {

extern double ClrNum;
extern uint32_t CellClr;

void MatchCellColor();

}  // namespace project

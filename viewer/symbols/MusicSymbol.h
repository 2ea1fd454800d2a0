#pragma once
// The base of everything a staff shows: clef, time signature, accidental, chord, rest, bar,
// blank space, lyric. A symbol knows its pulse time, its widths, how far it reaches above and
// below the staff, and draws itself with x = 0 at its left edge.
//
// Staff geometry (LS, NH from the shared drawing resources, LW = 1): the five lines lie at
// ytop - LW + k*(LS + LW), k = 0..4; a white note's head has its top edge at WhiteNoteY.
#include "viewer/sheet/CommonVars.h"
#include "viewer/sheet/Painter.h"
#include "viewer/symbols/WhiteNote.h"

namespace clefwarden {

class TMusicSymbol {
 public:
  virtual ~TMusicSymbol() = default;
  // Pulse time at which the symbol stands; -1 for a symbol without a time of its own.
  virtual int StartTime() const = 0;
  // Least width in pixels the symbol needs.
  virtual int MinWidth() const = 0;
  // Width allotted to the symbol: its minimum, or more after alignment.
  virtual int Width() const = 0;
  virtual void SetWidth(int Value) = 0;
  // Pixels above the top line / below the bottom line; 0 when the symbol stays inside.
  virtual int AboveStaff() const = 0;
  virtual int BelowStaff() const = 0;
  // Draws with x = 0 at the symbol's left edge; ytop is the staff's top position.
  virtual void Draw(TGraphics& g, TPen& pen, int ytop) const = 0;
};

// A symbol wider than its minimum is drawn right-aligned: this moves the drawing right by
// Width - MinWidth for its lifetime.
class TRightAligned {
 public:
  TRightAligned(TGraphics& g, const TMusicSymbol& symbol)
      : g_(g), dx_(symbol.Width() - symbol.MinWidth()) {
    if (dx_ != 0) g_.TranslateTransform(dx_, 0);
  }
  ~TRightAligned() {
    if (dx_ != 0) g_.TranslateTransform(-dx_, 0);
  }
  TRightAligned(const TRightAligned&) = delete;
  TRightAligned& operator=(const TRightAligned&) = delete;

 private:
  TGraphics& g_;
  int dx_;
};

// Top edge of the head of `note` on a staff with that clef.
inline int WhiteNoteY(TClef clef, TWhiteNote note, int ytop) {
  return ytop + WhiteNoteDistance(StaffTopNote(clef), note) * CommonVars().Note_Height() / 2;
}

// y of staff line k (0 top .. 4 bottom).
inline int StaffLineY(int ytop, int k) {
  return ytop - LW + k * (CommonVars().Line_Space() + LW);
}

}  // namespace clefwarden

#pragma once
// A rest: whole, half, quarter, eighth, sixteenth and thirty-second rests have a figure, and
// the dotted half, quarter and eighth rests their figure with a dot beside it (compound times
// fill a beat with one); a triplet takes the same room and draws nothing (the sheet makes no
// rests of it).
#include "viewer/notation/TimeSignature.h"
#include "viewer/symbols/MusicSymbol.h"

namespace clefwarden {

class TRestSymbol : public TMusicSymbol {
 public:
  TRestSymbol(int starttime, TNoteDuration dur);

  TNoteDuration Duration() const { return Fduration; }

  int StartTime() const override { return Fstarttime; }
  int MinWidth() const override;
  int Width() const override { return Fwidth; }
  void SetWidth(int Value) override { Fwidth = Value; }
  int AboveStaff() const override { return 0; }
  int BelowStaff() const override { return 0; }
  void Draw(TGraphics& g, TPen& pen, int ytop) const override;

  // The figures, with x = 0 where the figure begins. Lines use `pen` and leave it at width 1.
  void DrawWhole(TGraphics& g, TPen& pen, int ytop) const;
  void DrawHalf(TGraphics& g, TPen& pen, int ytop) const;
  void DrawQuarter(TGraphics& g, TPen& pen, int ytop) const;
  void DrawEighth(TGraphics& g, TPen& pen, int ytop) const;
  // Sixteenth (2) and thirty-second (3).
  void DrawHooks(TGraphics& g, TPen& pen, int ytop, int hooks) const;
  // The dot of a dotted rest, in the second space beside the figure.
  void DrawDot(TGraphics& g, int ytop) const;

 private:
  int Fstarttime;
  TNoteDuration Fduration;
  int Fwidth;
};

}  // namespace clefwarden

#pragma once
// The time signature after the key at the start of a track: the two numbers stacked, drawn
// from the digit images. A signature with a number that has no image (5/4, 7/8, 13/8) takes no
// room and draws nothing.
#include "viewer/symbols/MusicSymbol.h"

namespace clefwarden {

class TTimeSigSymbol : public TMusicSymbol {
 public:
  TTimeSigSymbol(int numer, int denom);

  int Numerator() const { return numerator; }
  int Denominator() const { return denominator; }
  bool CanDraw() const { return candraw; }

  int StartTime() const override { return -1; }
  int MinWidth() const override;
  int Width() const override { return Fwidth; }
  void SetWidth(int Value) override { Fwidth = Value; }
  int AboveStaff() const override { return 0; }
  int BelowStaff() const override { return 0; }
  void Draw(TGraphics& g, TPen& pen, int ytop) const override;

 private:
  int numerator;
  int denominator;
  int Fwidth;
  bool candraw;
};

}  // namespace clefwarden

#pragma once
// A time signature: the two numbers stacked, at the start of a track after the key, or after
// the bar where the signature changes. Numbers that have digit images (2, 3, 4, 6, 8, 9, 12,
// and numbers made of those digits) are drawn from them; any other signature (5/4, 7/8, 1/4)
// has both numbers drawn as figures of the same height. A signature after a bar keeps a line
// space clear before the note that follows it.
#include <QPainterPath>

#include "viewer/symbols/MusicSymbol.h"

namespace clefwarden {

class TTimeSigSymbol : public TMusicSymbol {
 public:
  // `starttime` -1: the signature at the head of the track, which has no time of its own.
  TTimeSigSymbol(int numer, int denom, int starttime = -1);

  int Numerator() const { return numerator; }
  int Denominator() const { return denominator; }
  // Every signature is drawn; false only for a number below 0.
  bool CanDraw() const { return candraw; }
  // Drawn from the digit images (false: as figures).
  bool FromImages() const { return fromImages; }

  int StartTime() const override { return Fstarttime; }
  int MinWidth() const override;
  int Width() const override { return Fwidth; }
  void SetWidth(int Value) override { Fwidth = Value; }
  int AboveStaff() const override { return 0; }
  int BelowStaff() const override { return 0; }
  void Draw(TGraphics& g, TPen& pen, int ytop) const override;

 private:
  // Width of one number drawn 2 * NH high, and of the two stacked.
  double NumberWidth(int number) const;
  int DigitsWidth() const;
  void DrawNumber(TGraphics& g, int number, double x, int y) const;

  int numerator;
  int denominator;
  int Fstarttime;
  int Fwidth;
  bool candraw;
  bool fromImages;
};

}  // namespace clefwarden

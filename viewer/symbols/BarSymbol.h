#pragma once
// The measure bar and the blank space: the bar is a vertical line through the staff at the
// start of a measure; a blank takes room without drawing, to keep the tracks of a row aligned.
#include "viewer/symbols/MusicSymbol.h"

namespace clefwarden {

class TBarSymbol : public TMusicSymbol {
 public:
  explicit TBarSymbol(int starttime);

  int StartTime() const override { return Fstarttime; }
  int MinWidth() const override;
  int Width() const override { return Fwidth; }
  void SetWidth(int Value) override { Fwidth = Value; }
  int AboveStaff() const override { return 0; }
  int BelowStaff() const override { return 0; }
  // Always at the left: a wider bar is not moved right.
  void Draw(TGraphics& g, TPen& pen, int ytop) const override;

 private:
  int Fstarttime;
  int Fwidth;
};

class TBlankSymbol : public TMusicSymbol {
 public:
  TBlankSymbol(int starttime, int width) : Fstarttime(starttime), Fwidth(width) {}

  int StartTime() const override { return Fstarttime; }
  int MinWidth() const override { return 0; }
  int Width() const override { return Fwidth; }
  void SetWidth(int Value) override { Fwidth = Value; }
  int AboveStaff() const override { return 0; }
  int BelowStaff() const override { return 0; }
  void Draw(TGraphics&, TPen&, int) const override {}

 private:
  int Fstarttime;
  int Fwidth;
};

}  // namespace clefwarden

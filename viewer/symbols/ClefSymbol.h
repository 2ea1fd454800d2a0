#pragma once
// The clef at the start of a staff, or the small clef of a clef change inside it.
#include "viewer/symbols/MusicSymbol.h"

namespace clefwarden {

class TClefSymbol : public TMusicSymbol {
 public:
  TClefSymbol(TClef clef_, int starttime_, bool small);

  TClef ThisClef() const { return Fclef; }
  bool IsSmall() const { return smallsize; }

  int StartTime() const override { return Fstarttime; }
  int MinWidth() const override;
  int Width() const override { return Fwidth; }
  void SetWidth(int Value) override { Fwidth = Value; }
  int AboveStaff() const override;
  int BelowStaff() const override;
  // A clef whose image is missing is left out and reported as a drawing error.
  void Draw(TGraphics& g, TPen& pen, int ytop) const override;

 private:
  int Fstarttime;
  bool smallsize;
  TClef Fclef;
  int Fwidth;
};

}  // namespace clefwarden

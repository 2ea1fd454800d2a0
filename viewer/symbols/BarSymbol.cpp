#include "viewer/symbols/BarSymbol.h"

namespace clefwarden {

TBarSymbol::TBarSymbol(int starttime) : Fstarttime(starttime), Fwidth(0) {
  Fwidth = MinWidth();
}

int TBarSymbol::MinWidth() const {
  return 2 * CommonVars().Line_Space();
}

void TBarSymbol::Draw(TGraphics& g, TPen& pen, int ytop) const {
  const int LS = CommonVars().Line_Space();
  const int x = CommonVars().Note_Width() / 2;
  pen.SetWidth(1);
  g.DrawLine(pen, x, ytop, x, ytop + 4 * LS + 4 * LW);
}

}  // namespace clefwarden

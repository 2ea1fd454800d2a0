#include "viewer/symbols/AccidSymbol.h"

namespace clefwarden {

TAccidSymbol::TAccidSymbol(TAccid accid, TWhiteNote note, TClef clef_)
    : Faccid(accid), Fwhitenote(note), Fclef(clef_), Fwidth(3 * CommonVars().Note_Height() / 2) {}

int TAccidSymbol::MinWidth() const {
  return 3 * CommonVars().Note_Height() / 2;
}

int TAccidSymbol::AboveStaff() const {
  const int NH = CommonVars().Note_Height();
  int d = WhiteNoteDistance(StaffTopNote(Fclef), Fwhitenote) * NH / 2;
  if (Faccid == TAccid::Sharp || Faccid == TAccid::Natural)
    d -= NH;
  else if (Faccid == TAccid::Flat)
    d -= 3 * NH / 2;
  return d < 0 ? -d : 0;
}

int TAccidSymbol::BelowStaff() const {
  const int NH = CommonVars().Note_Height();
  int d = WhiteNoteDistance(StaffBottomNote(Fclef), Fwhitenote) * NH / 2 + NH;
  if (Faccid == TAccid::Sharp || Faccid == TAccid::Natural) d += NH;
  return d > 0 ? d : 0;
}

void TAccidSymbol::Draw(TGraphics& g, TPen& pen, int ytop) const {
  const TRightAligned aligned(g, *this);
  const int y = WhiteNoteY(Fclef, Fwhitenote, ytop);
  switch (Faccid) {
    case TAccid::Sharp:
      DrawSharp(g, pen, y);
      break;
    case TAccid::Flat:
      DrawFlat(g, pen, y);
      break;
    case TAccid::Natural:
      DrawNatural(g, pen, y);
      break;
    case TAccid::None:
      break;
  }
}

void TAccidSymbol::DrawSharp(TGraphics& g, TPen& pen, int y) const {
  const int NH = CommonVars().Note_Height();
  const int LS = CommonVars().Line_Space();
  pen.SetWidth(1);
  int x = NH / 2;
  g.DrawLine(pen, x, y - NH + 2, x, y + 2 * NH);
  x += NH / 2;
  g.DrawLine(pen, x, y - NH, x, y + 2 * NH - 2);
  pen.SetWidth(LS / 2);
  const int xstart = NH / 2 - NH / 4;
  const int xend = NH + NH / 4;
  g.DrawLine(pen, xstart, y + LW, xend, y - LS / 4);
  g.DrawLine(pen, xstart, y + LW + LS, xend, y - LS / 4 + LS);
  pen.SetWidth(1);
}

void TAccidSymbol::DrawFlat(TGraphics& g, TPen& pen, int y) const {
  const int NH = CommonVars().Note_Height();
  const int LS = CommonVars().Line_Space();
  const int x = LS / 4;
  pen.SetWidth(1);
  g.DrawLine(pen, x, y - NH - NH / 2, x, y + NH);
  const QPointF start(x, y + LS / 4);
  const QPointF end(x, y + LS + LW + 1);
  g.DrawBezier(pen, start, QPointF(x + LS / 2, y - LS / 2), QPointF(x + LS, y + LS / 3), end);
  // Two more curves with the same ends, each bulging further up and right: a thicker belly.
  const qreal ls = LS;
  const QPointF startF(x, y + ls / 4);
  const QPointF secondF(x + ls / 2, y - ls / 2);
  g.DrawBezier(pen, startF, secondF, QPointF(x + ls + ls / 4, y + ls / 3 - ls / 4), end);
  g.DrawBezier(pen, startF, secondF, QPointF(x + ls + ls / 2, y + ls / 3 - ls / 2), end);
}

void TAccidSymbol::DrawNatural(TGraphics& g, TPen& pen, int y) const {
  const int LS = CommonVars().Line_Space();
  pen.SetWidth(1);
  const int x1 = LS / 2;
  const int x2 = LS + LS / 2 - LS / 4;
  g.DrawLine(pen, x1, y - LS - LW, x1, y + LS + LW);
  g.DrawLine(pen, x2, y - LS / 4, x2, y + 2 * LS + LW - LS / 4);
  pen.SetWidth(LS / 2);
  g.DrawLine(pen, x1, y + LW, x2, y - LS / 4);
  g.DrawLine(pen, x1, y + LW + LS, x2, y - LS / 4 + LS);
  pen.SetWidth(1);
}

}  // namespace clefwarden

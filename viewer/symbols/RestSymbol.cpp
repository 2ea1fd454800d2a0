#include "viewer/symbols/RestSymbol.h"

#include <algorithm>

namespace clefwarden {

TRestSymbol::TRestSymbol(int starttime, TNoteDuration dur)
    : Fstarttime(starttime), Fduration(dur), Fwidth(0) {
  Fwidth = MinWidth();
}

namespace {

// A dotted value draws the figure of its undotted one.
bool IsDottedRest(TNoteDuration d) {
  return TTimeSignature::GetStemDuration(d) != d;
}

}  // namespace

int TRestSymbol::MinWidth() const {
  const int NH = CommonVars().Note_Height();
  const int dot = IsDottedRest(Fduration) ? CommonVars().Note_Width() / 2 : 0;
  return 2 * NH + NH / 2 + dot;
}

void TRestSymbol::Draw(TGraphics& g, TPen& pen, int ytop) const {
  const TRightAligned aligned(g, *this);
  const qreal inset = CommonVars().Note_Height() / 2.0;
  g.TranslateTransform(inset, 0);
  switch (Fduration) {
    case TNoteDuration::Whole:
      DrawWhole(g, pen, ytop);
      break;
    case TNoteDuration::Half:
    case TNoteDuration::DottedHalf:
      DrawHalf(g, pen, ytop);
      break;
    case TNoteDuration::Quarter:
    case TNoteDuration::DottedQuarter:
      DrawQuarter(g, pen, ytop);
      break;
    case TNoteDuration::Eighth:
    case TNoteDuration::DottedEighth:
      DrawEighth(g, pen, ytop);
      break;
    case TNoteDuration::Sixteenth:
      DrawHooks(g, pen, ytop, 2);
      break;
    case TNoteDuration::ThirtySecond:
      DrawHooks(g, pen, ytop, 3);
      break;
    default:
      break;
  }
  if (IsDottedRest(Fduration)) DrawDot(g, ytop);
  g.TranslateTransform(-inset, 0);
}

void TRestSymbol::DrawDot(TGraphics& g, int ytop) const {
  const TCommonVars& v = CommonVars();
  const int NH = v.Note_Height();
  g.FillEllipse(v.Brushes_Black(), v.Note_Width() + v.Line_Space() / 2, ytop + NH + NH / 2 - 2, 4,
                4);
}

// Hangs under the second line.
void TRestSymbol::DrawWhole(TGraphics& g, TPen&, int ytop) const {
  const TCommonVars& v = CommonVars();
  const int NH = v.Note_Height();
  g.FillRectangle(v.Brushes_Black(), 0, ytop + NH, v.Note_Width(), NH / 2);
}

// Rests on the middle line.
void TRestSymbol::DrawHalf(TGraphics& g, TPen&, int ytop) const {
  const TCommonVars& v = CommonVars();
  const int NH = v.Note_Height();
  g.FillRectangle(v.Brushes_Black(), 0, ytop + NH + NH / 2, v.Note_Width(), NH / 2);
}

// Five strokes: thin, thick, thin, thick, thin.
void TRestSymbol::DrawQuarter(TGraphics& g, TPen& pen, int ytop) const {
  const int NH = CommonVars().Note_Height();
  const int LS = CommonVars().Line_Space();
  const int xend = 2 + 2 * NH / 3;
  pen.SetLineCap(Qt::FlatCap);

  pen.SetWidth(1);
  g.DrawLine(pen, 2, ytop + NH / 2, xend - 1, ytop + NH / 2 + NH - 1);

  pen.SetWidth(LS / 2);
  int y = ytop + NH + 1;
  g.DrawLine(pen, xend - 2, y, 2, y + NH);

  pen.SetWidth(1);
  y = ytop + 2 * NH - 1;
  g.DrawLine(pen, 0, y, xend + 2, y + NH);

  pen.SetWidth(LS / 2);
  const int ythick = NH == 6 ? y + 1 + 3 * NH / 4 : y + 3 * NH / 4;
  g.DrawLine(pen, xend, ythick, 1, ythick);

  pen.SetWidth(1);
  g.DrawLine(pen, 0, y + 2 * NH / 3 + 1, xend - 1, y + 3 * NH / 2);
}

// A dot and its hook.
void TRestSymbol::DrawEighth(TGraphics& g, TPen& pen, int ytop) const {
  const TCommonVars& v = CommonVars();
  const int NH = v.Note_Height();
  const int LS = v.Line_Space();
  const int y = ytop + NH - 1;
  g.FillEllipse(v.Brushes_Black(), 0, y + 1, LS - 1, LS - 1);
  pen.SetWidth(1);
  g.DrawLine(pen, (LS - 2) / 2, y + LS - 1, 3 * LS / 2, y + LS / 2);
  g.DrawLine(pen, 3 * LS / 2, y + LS / 2, 3 * LS / 4, y + 2 * NH);
}

// The eighth's figure with a dot and hook more for each shorter value, one line space apart
// down its stem, which grows by as much; the figure still ends above the bottom line.
void TRestSymbol::DrawHooks(TGraphics& g, TPen& pen, int ytop, int hooks) const {
  const TCommonVars& v = CommonVars();
  const int NH = v.Note_Height();
  const int LS = v.Line_Space();
  const double top = hooks > 2 ? ytop + 1.0 : ytop + NH / 2.0 - 1;
  const double xtop = 3 * LS / 2.0 + (hooks - 1) * LS / 4.0;
  const double bottom = std::min(top + 2 * NH + (hooks - 1) * LS, ytop + 4.0 * NH - 1);
  const double xbottom = 3 * LS / 4.0;
  // x of the stem at a height
  auto stemX = [&](double y) { return xtop + (y - top) * (xbottom - xtop) / (bottom - top); };
  pen.SetWidth(1);
  g.DrawLine(pen, xtop, top, xbottom, bottom);
  for (int k = 0; k < hooks; ++k) {
    const double y = top + k * LS;
    const double x = stemX(y);
    g.FillEllipse(v.Brushes_Black(), x - 3 * LS / 2.0, y + LS / 2.0 - 1, LS - 1, LS - 1);
    g.DrawLine(pen, x - 3 * LS / 2.0 + (LS - 2) / 2.0, y + LS - 1, x, y);
  }
}

}  // namespace clefwarden

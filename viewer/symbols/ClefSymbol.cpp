/*
 * Scales a clef image to the staff and reserves the room it needs, in a full and a small size.
 * MinWidth, AboveStaff, BelowStaff and Draw each choose by size or clef on their own, so their
 * proportions have to be changed together. The constructor starts the symbol at its minimum width.
 */
#include "viewer/symbols/ClefSymbol.h"

#include <exception>

#include "viewer/symbols/DrawingErrors.h"

namespace clefwarden {

TClefSymbol::TClefSymbol(TClef clef_, int starttime_, bool small)
    : Fstarttime(starttime_), smallsize(small), Fclef(clef_), Fwidth(0) {
  Fwidth = MinWidth();
}

int TClefSymbol::MinWidth() const {
  return (smallsize ? 2 : 3) * CommonVars().Note_Width();
}

int TClefSymbol::AboveStaff() const {
  return Fclef == TClef::Treble && !smallsize ? 2 * CommonVars().Note_Height() : 0;
}

int TClefSymbol::BelowStaff() const {
  if (Fclef == TClef::Bass) return 0;
  const int NH = CommonVars().Note_Height();
  return smallsize ? NH : 2 * NH;
}

void TClefSymbol::Draw(TGraphics& g, TPen& pen, int ytop) const {
  const TRightAligned aligned(g, *this);
  try {
    const TCommonVars& v = CommonVars();
    const int SH = v.Staff_Height();
    const int NH = v.Note_Height();
    int h = 0;
    int y = ytop;
    if (Fclef == TClef::Treble) {
      // With a staff height of 32 and a note height of 8, the full treble clef is 48 + 4 = 52 high
      // and starts 8 above ytop; the small one is 40 high.
      h = smallsize ? SH + SH / 4 : 3 * SH / 2 + NH / 2;
      if (!smallsize) y = ytop - NH;
    } else {
      h = smallsize ? SH - 3 * NH / 2 : SH - NH;
    }
    const QImage& image = Fclef == TClef::Treble ? v.imgTreble() : v.imgBass();
    // This has to come before the division by the image's height, which derives a width that keeps
    // the proportions.
    if (image.isNull() || image.height() == 0) {
      ReportDrawingError(QStringLiteral("Error drawing clef symbol"));
      return;
    }
    const double w = double(h) * image.width() / image.height();
    g.DrawImage(image, 0, y, w, h);
  } catch (const std::exception&) {
    ReportDrawingError(QStringLiteral("Error drawing clef symbol"));
  }
}

}  // namespace clefwarden

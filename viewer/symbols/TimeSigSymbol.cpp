#include "viewer/symbols/TimeSigSymbol.h"

namespace clefwarden {

namespace {

bool HasDigitImage(int number) {
  const std::vector<QImage>& images = CommonVars().SymbolImages();
  return number >= 0 && number <= 12 && number < int(images.size()) && !images[number].isNull();
}

}  // namespace

TTimeSigSymbol::TTimeSigSymbol(int numer, int denom)
    : numerator(numer),
      denominator(denom),
      Fwidth(0),
      candraw(HasDigitImage(numer) && HasDigitImage(denom)) {
  Fwidth = MinWidth();
}

int TTimeSigSymbol::MinWidth() const {
  if (!candraw) return 0;
  const int h = 2 * CommonVars().Note_Height();
  // The digit images share one size; the 2 stands for all of them. Without it they are taken
  // as square.
  const QImage& two = CommonVars().SymbolImages()[2];
  if (two.isNull() || two.height() == 0) return h;
  return h * two.width() / two.height();
}

void TTimeSigSymbol::Draw(TGraphics& g, TPen& pen, int ytop) const {
  if (!candraw) return;
  const TRightAligned aligned(g, *this);
  const std::vector<QImage>& images = CommonVars().SymbolImages();
  const QImage& top = images[numerator];
  const QImage& bottom = images[denominator];
  const int NH = CommonVars().Note_Height();
  const int h = 2 * NH;
  const double w = double(h) * top.width() / top.height();
  g.DrawImage(top, 0, ytop, w, h);
  g.DrawImage(bottom, 0, ytop + 2 * NH, w, h);
}

}  // namespace clefwarden

#include "viewer/symbols/TimeSigSymbol.h"

#include <QFont>
#include <algorithm>
#include <cmath>

namespace clefwarden {

namespace {

bool HasImage(int number) {
  const std::vector<QImage>& images = CommonVars().SymbolImages();
  return number >= 0 && number < int(images.size()) && !images[size_t(number)].isNull();
}

// The images a number is drawn from: its own, or one per decimal digit; empty when some
// digit has none.
std::vector<const QImage*> ImagesOf(int number) {
  const std::vector<QImage>& images = CommonVars().SymbolImages();
  if (HasImage(number)) return {&images[size_t(number)]};
  std::vector<const QImage*> digits;
  for (const QChar c : QString::number(number)) {
    const int digit = c.digitValue();
    if (!HasImage(digit)) return {};
    digits.push_back(&images[size_t(digit)]);
  }
  return digits;
}

double ImageWidth(const QImage& image, int h) {
  return image.height() > 0 ? double(h) * image.width() / image.height() : h;
}

// The figures of a number as an outline, its ink box starting at (0, 0) and 1 unit high.
QPainterPath FigureOutline(int number) {
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(100);
  font.setBold(true);
  QPainterPath path;
  path.addText(0, 0, font, QString::number(number));
  const QRectF box = path.boundingRect();
  if (box.height() <= 0) return {};
  QTransform fit;
  fit.scale(1 / box.height(), 1 / box.height());
  fit.translate(-box.left(), -box.top());
  return fit.map(path);
}

}  // namespace

TTimeSigSymbol::TTimeSigSymbol(int numer, int denom, int starttime)
    : numerator(numer),
      denominator(denom),
      Fstarttime(starttime),
      Fwidth(0),
      candraw(numer >= 0 && denom >= 0),
      fromImages(!ImagesOf(numer).empty() && !ImagesOf(denom).empty()) {
  Fwidth = MinWidth();
}

double TTimeSigSymbol::NumberWidth(int number) const {
  const int h = 2 * CommonVars().Note_Height();
  if (fromImages) {
    double w = 0;
    for (const QImage* image : ImagesOf(number)) w += ImageWidth(*image, h);
    return w;
  }
  const QPainterPath figures = FigureOutline(number);
  return figures.boundingRect().width() * h;
}

int TTimeSigSymbol::MinWidth() const {
  const int digits = DigitsWidth();
  // In mid-staff the signature is followed by a note, not a bar: it keeps a space clear.
  return Fstarttime >= 0 && digits > 0 ? digits + CommonVars().Line_Space() : digits;
}

int TTimeSigSymbol::DigitsWidth() const {
  if (!candraw) return 0;
  const int h = 2 * CommonVars().Note_Height();
  if (fromImages && HasImage(numerator) && HasImage(denominator)) {
    // The digit images share one size; the 2 stands for all of them. Without it they are
    // taken as square.
    const QImage& two = CommonVars().SymbolImages()[2];
    if (two.isNull() || two.height() == 0) return h;
    return h * two.width() / two.height();
  }
  // Figures get a little room beside them, as the images have.
  const double widest = std::max(NumberWidth(numerator), NumberWidth(denominator));
  return int(std::ceil(widest)) + (fromImages ? 0 : h / 4);
}

void TTimeSigSymbol::DrawNumber(TGraphics& g, int number, double x, int y) const {
  const int h = 2 * CommonVars().Note_Height();
  if (fromImages) {
    for (const QImage* image : ImagesOf(number)) {
      const double w = ImageWidth(*image, h);
      g.DrawImage(*image, x, y, w, h);
      x += w;
    }
    return;
  }
  QTransform place;
  place.translate(x, y);
  place.scale(h, h);
  g.Painter().fillPath(place.map(FigureOutline(number)), CommonVars().Brushes_Black().Color());
}

void TTimeSigSymbol::Draw(TGraphics& g, TPen&, int ytop) const {
  if (!candraw) return;
  const TRightAligned aligned(g, *this);
  const int NH = CommonVars().Note_Height();
  if (fromImages && HasImage(numerator) && HasImage(denominator)) {
    const std::vector<QImage>& images = CommonVars().SymbolImages();
    const QImage& top = images[size_t(numerator)];
    const QImage& bottom = images[size_t(denominator)];
    const int h = 2 * NH;
    const double w = double(h) * top.width() / top.height();
    g.DrawImage(top, 0, ytop, w, h);
    g.DrawImage(bottom, 0, ytop + 2 * NH, w, h);
    return;
  }
  const double width = DigitsWidth();
  const double top = (width - NumberWidth(numerator)) / 2;
  const double bottom = (width - NumberWidth(denominator)) / 2;
  DrawNumber(g, numerator, top, ytop);
  DrawNumber(g, denominator, bottom, ytop + 2 * NH);
}

}  // namespace clefwarden

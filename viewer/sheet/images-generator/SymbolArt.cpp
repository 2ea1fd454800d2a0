#include "viewer/sheet/images-generator/SymbolArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace clefwarden::art {

namespace {

// Clefs are drawn this many times larger and scaled down, which antialiases overlapping
// strokes without seams.
constexpr int Oversample = 8;

struct StrokePoint {
  double x, y, width;
};

// A pen stroke whose width changes along the way: a Catmull-Rom curve through the points,
// drawn as short round-capped pieces.
void DrawStroke(QPainter& p, const std::vector<StrokePoint>& pts) {
  if (pts.size() < 2) return;
  const auto at = [&pts](int i) { return pts[std::clamp(i, 0, static_cast<int>(pts.size()) - 1)]; };
  constexpr int Steps = 48;
  StrokePoint last = pts.front();
  for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
    const StrokePoint p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    for (int k = 1; k <= Steps; ++k) {
      const double t = double(k) / Steps, t2 = t * t, t3 = t2 * t;
      const auto cr = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                      (-a + 3 * b - 3 * c + d) * t3);
      };
      const StrokePoint q{cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y),
                          p1.width + (p2.width - p1.width) * t};
      QPen pen(Qt::black, q.width, Qt::SolidLine, Qt::RoundCap);
      p.setPen(pen);
      p.drawLine(QPointF(last.x, last.y), QPointF(q.x, q.y));
      last = q;
    }
  }
}

void FillDot(QPainter& p, double cx, double cy, double rx, double ry) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(cx, cy), rx, ry);
}

// Paints `draw` (in image pixels) on an oversampled canvas and scales it down to w x h.
template <typename DrawFn>
QImage Oversampled(int w, int h, DrawFn draw) {
  QImage big(w * Oversample, h * Oversample, QImage::Format_ARGB32_Premultiplied);
  big.fill(Qt::transparent);
  {
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(Oversample, Oversample);
    draw(p);
  }
  return big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

const std::vector<SymbolImageFile>& SymbolImageFiles() {
  static const std::vector<SymbolImageFile> files = {
      {"TWO_PNG", "two.png"},       {"THREE_PNG", "three.png"},   {"FOUR_PNG", "four.png"},
      {"SIX_PNG", "six.png"},       {"EIGHT_PNG", "eight.png"},   {"NINE_PNG", "nine.png"},
      {"TWELVE_PNG", "twelve.png"}, {"TREBLE_PNG", "treble.png"}, {"BASS_PNG", "bass.png"}};
  return files;
}

QString DigitFontFile() {
  return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
}

QImage DrawNumberImage(int number, const QString& fontFile) {
  constexpr int Size = 30;
  constexpr double Margin = 1.0;
  QRawFont font(fontFile, 200.0, QFont::PreferNoHinting);
  if (!font.isValid()) return {};
  const QString text = QString::number(number);
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
  QPainterPath path;
  QPointF pen(0, 0);
  for (int i = 0; i < glyphs.size(); ++i) {
    path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
    pen += advances[i];
  }
  const QRectF box = path.boundingRect();
  if (box.isEmpty()) return {};
  // The figures fill the height; a wide number is narrowed to fit.
  const double sy = (Size - 2 * Margin) / box.height();
  const double sx = std::min(sy, (Size - 2 * Margin) / box.width());
  QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(Size / 2.0, Size / 2.0);
    p.scale(sx, sy);
    p.translate(-box.center());
    p.fillPath(path, Qt::black);
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Treble clef in a 77 x 202 picture. As the clef is drawn on a staff, the five lines fall at
// about y = 25, 55, 86, 116 and 146; the curl winds round the G line (y = 116).
QImage DrawTrebleClef() {
  return Oversampled(77, 202, [](QPainter& p) {
    // The curl, from its inner end out, then up the back to the top loop.
    DrawStroke(p, {{47, 110, 3},
                   {41, 100, 4},
                   {28, 102, 6},
                   {20, 118, 9},
                   {27, 138, 9},
                   {44, 147, 6},
                   {60, 140, 5},
                   {66, 122, 8},
                   {60, 102, 10},
                   {45, 84, 11},
                   {30, 66, 11},
                   {22, 46, 9},
                   {26, 24, 6},
                   {38, 7, 3},
                   {48, 4, 3},
                   {52, 16, 4},
                   {46, 36, 5},
                   {36, 54, 5}});
    // The stem, from the top loop down through the curl to the hook.
    DrawStroke(p, {{36, 54, 5},
                   {38, 80, 4.5},
                   {42, 112, 4},
                   {46, 150, 4},
                   {48, 172, 4},
                   {44, 187, 4},
                   {34, 193, 3.5},
                   {25, 189, 3}});
    FillDot(p, 28, 183, 9, 8.5);
  });
}

// Bass clef in a 108 x 130 picture. As the clef is drawn on a staff, the top line falls at the
// picture's top edge and the F line at about y = 34; the two dots sit in the spaces beside it.
QImage DrawBassClef() {
  return Oversampled(108, 130, [](QPainter& p) {
    FillDot(p, 20, 34, 13, 13);
    DrawStroke(p, {{12, 30, 6},
                   {16, 14, 5},
                   {34, 4, 5},
                   {56, 3, 7},
                   {74, 12, 11},
                   {80, 32, 14},
                   {76, 56, 14},
                   {62, 80, 11},
                   {42, 102, 7},
                   {20, 118, 4},
                   {6, 126, 2}});
    FillDot(p, 98, 17, 6.5, 6.5);
    FillDot(p, 98, 52, 6.5, 6.5);
  });
}

QImage DrawSymbolImage(const QString& resource, const QString& fontFile) {
  static const std::vector<std::pair<QString, int>> numbers = {
      {"TWO_PNG", 2},   {"THREE_PNG", 3}, {"FOUR_PNG", 4},   {"SIX_PNG", 6},
      {"EIGHT_PNG", 8}, {"NINE_PNG", 9},  {"TWELVE_PNG", 12}};
  for (const auto& [name, value] : numbers)
    if (name == resource) return DrawNumberImage(value, fontFile);
  if (resource == QLatin1String("TREBLE_PNG")) return DrawTrebleClef();
  if (resource == QLatin1String("BASS_PNG")) return DrawBassClef();
  return {};
}

}  // namespace clefwarden::art

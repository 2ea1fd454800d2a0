/*
 * Draws into an offscreen image and judges the result, either by the box of its dark pixels or
 * pixel by pixel against a PNG. Render multiplies world units by the zoom and InkBounds divides by
 * it, so a caller must pass both the same value. MatchesReference resolves a name in the reference
 * folder and leaves the comparison to MatchesImageFile.
 */
#include <gtest/gtest.h>

#include "tests/viewer/symbols/ImageCompare.h"

#include <QDir>
#include <algorithm>
#include <cstdlib>

namespace clefwarden::testing_images {

QString RenderOutputDir() {
  const QString dir = QStringLiteral(ZT_RENDER_OUTPUT_DIR);
  QDir().mkpath(dir);
  return dir;
}

QImage Render(int w, int h, double zoom, const std::function<void(TGraphics&, TPen&)>& draw) {
  QImage image(qRound(w * zoom), qRound(h * zoom), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it needs a background before anything is drawn.
  image.fill(Qt::white);
  QPainter painter(&image);
  TGraphics g(painter);
  g.ScaleTransform(zoom, zoom);
  TPen pen;
  draw(g, pen);
  painter.end();
  return image;
}

QRectF InkBounds(const QImage& image, double zoom) {
  // The limits start inside out; right stays -1 when no dark pixel is met, which marks the empty
  // result below.
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(line[x]) >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // The last pixel counts in full, hence the + 1: columns 40 to 119 at zoom 4 give left 10 and
  // width 20.
  return QRectF(left / zoom, top / zoom, (right + 1 - left) / zoom, (bottom + 1 - top) / zoom);
}

::testing::AssertionResult MatchesReference(const QImage& image, const QString& name,
                                            double maxShare) {
  return MatchesImageFile(image, QDir(QStringLiteral(ZT_REFERENCE_DIR)).filePath(name), name,
                          maxShare);
}

::testing::AssertionResult MatchesImageFile(const QImage& image, const QString& referencePath,
                                            const QString& name, double maxShare) {
  const QDir out(RenderOutputDir());
  // Saved before the checks, so the render is there to look at even when no reference exists yet.
  image.save(out.filePath(name), "PNG");
  QImage reference(referencePath);
  if (reference.isNull())
    return ::testing::AssertionFailure()
           << "no reference " << referencePath.toStdString() << "; review "
           << out.filePath(name).toStdString() << " and check it in";
  reference = reference.convertToFormat(QImage::Format_ARGB32);
  // The loop below walks both images with the size of one, so unequal sizes must stop here.
  if (reference.size() != image.size())
    return ::testing::AssertionFailure() << name.toStdString() << ": size differs";
  QImage diff(image.size(), QImage::Format_ARGB32);
  diff.fill(Qt::white);
  qint64 differing = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int d =
          std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                    std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
      if (d > 64) {
        ++differing;
        diff.setPixel(x, y, qRgb(255, 0, 0));
      }
    }
  }
  // The fraction is dropped: 480 x 320 pixels at a share of 0.0002 give 30.72, so 30 may differ.
  const qint64 allowed = qint64(maxShare * image.width() * image.height());
  if (differing > allowed) {
    const QString diffName = QStringLiteral("diff-") + name;
    diff.save(out.filePath(diffName), "PNG");
    return ::testing::AssertionFailure()
           << name.toStdString() << ": " << differing << " pixels differ (allowed " << allowed
           << "), see " << out.filePath(diffName).toStdString();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace clefwarden::testing_images

#pragma once
// Offscreen rendering of symbols and comparison with reviewed reference images.
#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

#include "viewer/sheet/Painter.h"

namespace clefwarden::testing_images {

// A white w x h image (in world units) drawn at `zoom` through the facade.
QImage Render(int w, int h, double zoom, const std::function<void(TGraphics&, TPen&)>& draw);

// The box, in world units, of the pixels darker than mid-grey; empty when nothing is drawn.
QRectF InkBounds(const QImage& image, double zoom);

// Compares with the reference PNG `name` under the reference folder; always writes the
// rendered image (and a missing or different reference's diff) into the render folder.
// Pixels whose channels differ by more than 64 may make up at most `maxShare` of the image.
::testing::AssertionResult MatchesReference(const QImage& image, const QString& name,
                                            double maxShare = 0.0002);
// The same against any image file; the render is written under `outName`.
::testing::AssertionResult MatchesImageFile(const QImage& image, const QString& referencePath,
                                            const QString& outName, double maxShare);

QString RenderOutputDir();

}  // namespace clefwarden::testing_images

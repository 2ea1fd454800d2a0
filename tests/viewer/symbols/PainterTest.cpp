/*
 * Checks the drawing facade by the pixels it leaves: pen width and line ends, the order in which
 * transforms combine, and whether text keeps to the box that MeasureString gives for it. The tests
 * draw through Render and read the dark area back with InkBounds at the same zoom.
 */
#include <gtest/gtest.h>

#include "tests/viewer/symbols/ImageCompare.h"
#include "tests/viewer/symbols/SymbolsFixture.h"

namespace clefwarden {
namespace {

using namespace testing_images;
using PainterTest = SymbolsFixture;

TEST_F(PainterTest, PenWidthsAreWorldUnitsAndCapsAreFlat) {
  constexpr double Zoom = 4;
  const QImage image = Render(40, 20, Zoom, [](TGraphics& g, TPen& pen) {
    pen.SetWidth(2);
    g.DrawLine(pen, 10, 10, 30, 10);
  });
  // Two units thick at zoom 4 is 8 pixels; flat caps end the line where it ends.
  EXPECT_EQ(InkBounds(image, Zoom), QRectF(10, 9, 20, 2));
}

TEST_F(PainterTest, TransformsMoveWhatFollows) {
  constexpr double Zoom = 2;
  const QImage image = Render(60, 60, Zoom, [](TGraphics& g, TPen& pen) {
    g.TranslateTransform(20, 30);
    g.RotateTransform(90);
    // After the quarter turn local (x, y) lands on (20 - y, 30 + x), so the rectangle covers x 16
    // to 20 and y 30 to 40.
    g.FillRectangle(CommonVars().Brushes_Black(), 0, 0, 10, 4);  // now 4 wide, 10 high
    // Transforms accumulate, so they are undone in reverse order.
    g.RotateTransform(-90);
    g.TranslateTransform(-20, -30);
  });
  EXPECT_EQ(InkBounds(image, Zoom), QRectF(16, 30, 4, 10));
}

TEST_F(PainterTest, TextStaysInsideItsMeasuredBox) {
  constexpr double Zoom = 1;
  const QString text = QStringLiteral("Hallelujah");
  const QPointF origin(10, 20);
  const QImage image = Render(200, 60, Zoom, [&](TGraphics& g, TPen&) {
    g.DrawString(text, CommonVars().Letter_Font(), origin, CommonVars().Brushes_Black());
  });
  const QRectF ink = InkBounds(image, Zoom);
  const QRectF box = CommonVars().MeasureString(text).translated(origin);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), box.left() + 1);  // the margin stays free
  EXPECT_LE(ink.right(), box.right() - 1);
  EXPECT_GE(ink.top(), box.top());
  EXPECT_LE(ink.bottom(), box.bottom() + 0.5);  // whole pixels
}

}  // namespace
}  // namespace clefwarden

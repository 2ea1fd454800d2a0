// Where a main window of a design's proportions opens on a screen's available area, with the
// frame a window manager puts around it, and where a dialog's frame goes on its owner.
#include <gtest/gtest.h>

#include "ui/WindowPlacement.h"

namespace {

TEST(WindowPlacement, TheFrameAndAllFitTheAvailableAreaAtTheDesignsProportions) {
  struct Row {
    QRect available;
    QMargins frame;
    QRect client;
  };
  const QSize design(1100, 660);
  const Row rows[] = {
      // Screens wider than the design: the height limits, bands left and right.
      {{0, 0, 1366, 768}, {}, {43, 0, 1280, 768}},
      {{0, 0, 1920, 1080}, {}, {60, 0, 1800, 1080}},
      // A title bar of 28 and borders of 4, and a panel above the available area.
      {{0, 0, 1366, 768}, {4, 28, 4, 4}, {70, 28, 1226, 736}},
      {{0, 32, 1920, 1048}, {1, 30, 1, 1}, {112, 62, 1695, 1017}},
      // A narrow screen: the width limits, bands above and below.
      {{0, 0, 1024, 1280}, {}, {0, 333, 1024, 614}},
      // A second screen to the right of the first.
      {{1920, 0, 1100, 660}, {}, {1920, 0, 1100, 660}},
  };
  for (const Row& r : rows) {
    const QRect got = ui::FittedClientRect(design, r.available, r.frame);
    EXPECT_EQ(got, r.client) << r.available.width() << "x" << r.available.height() << " -> "
                             << got.x() << "," << got.y() << " " << got.width() << "x"
                             << got.height();
    EXPECT_TRUE(r.available.contains(got.marginsAdded(r.frame)));
  }
  EXPECT_TRUE(ui::FittedClientRect(design, {0, 0, 8, 40}, {4, 28, 4, 4}).isEmpty());
}

TEST(WindowPlacement, ADialogsFrameIsCentredOnItsOwnerAndKeptOnTheScreen) {
  const QRect available(0, 0, 1366, 768);
  EXPECT_EQ(ui::CentredFramePos({300, 100}, {43, 0, 1280, 768}, available), QPoint(533, 334));
  // An owner near the screen's corner: the dialog stays whole on the screen.
  EXPECT_EQ(ui::CentredFramePos({720, 420}, {-200, 600, 400, 300}, available), QPoint(0, 348));
}

}  // namespace

// The window's image list: every index the program's buttons use draws a picture, and a button
// shows the picture of the index it is given.
#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>

#include "ui/ImageList.h"
#include "ui/SpeedButton.h"

namespace {

// The indexes the buttons of the main window and its dialogs use.
const int kUsedIndexes[] = {ui::kImagePlay,
                            ui::kImagePause,
                            ui::kImageStop,
                            ui::kImageRecord,
                            7,
                            9,
                            10,
                            11,
                            12,
                            13,
                            14,
                            15,
                            16,
                            17,
                            18,
                            21,
                            27,
                            29,
                            32,
                            33,
                            34,
                            37,
                            38,
                            39};

int OpaquePixels(const QIcon& icon, QSize size, QIcon::Mode mode = QIcon::Normal) {
  const QImage image = icon.pixmap(size, mode).toImage();
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
  return opaque;
}

TEST(ImageList, EveryUsedIndexDrawsAPictureAtAnySize) {
  for (int index : kUsedIndexes) {
    SCOPED_TRACE(index);
    const QIcon icon = ui::ListImage(index);
    ASSERT_FALSE(icon.isNull());
    // Drawn, not blank, and drawn for the size asked (a large picture has more ink).
    const int small = OpaquePixels(icon, {16, 16});
    EXPECT_GT(small, 10);
    EXPECT_GT(OpaquePixels(icon, {64, 64}), 8 * small);
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).size(), QSize(48, 48));
  }
  EXPECT_EQ(ui::ListImageIndexes().size(), std::size(kUsedIndexes));
}

TEST(ImageList, UnknownIndexesHaveNoPicture) {
  for (int index : {-1, 0, 5, 40, 1000}) EXPECT_TRUE(ui::ListImage(index).isNull()) << index;
}

TEST(ImageList, PicturesDifferWhereTheStateDiffers) {
  // Solo, mute, chord, note entry and off/on are told apart by their picture alone.
  const std::pair<int, int> pairs[] = {{9, 10}, {11, 12}, {13, 14}, {13, 18}, {16, 17}, {33, 34}};
  for (auto [a, b] : pairs)
    EXPECT_NE(ui::ListImage(a).pixmap(QSize(24, 24)).toImage(),
              ui::ListImage(b).pixmap(QSize(24, 24)).toImage())
        << a << " " << b;
}

TEST(SpeedButton, ImageIndexShowsItsPictureAndReadsBack) {
  ui::TSpeedButton button(nullptr, "b");
  EXPECT_TRUE(button.icon().isNull());
  button.ImageIndex = 34;
  EXPECT_EQ(button.ImageIndex, 34);
  EXPECT_EQ(button.icon().pixmap(QSize(24, 24)).toImage(),
            ui::ListImage(34).pixmap(QSize(24, 24)).toImage());
  button.ImageIndex = 33;
  EXPECT_EQ(button.icon().pixmap(QSize(24, 24)).toImage(),
            ui::ListImage(33).pixmap(QSize(24, 24)).toImage());
  button.ImageIndex = -1;
  EXPECT_TRUE(button.icon().isNull());
  // A disabled button shows its picture faded.
  button.ImageIndex = 1;
  EXPECT_LT(OpaquePixels(button.icon(), {24, 24}, QIcon::Disabled),
            OpaquePixels(button.icon(), {24, 24}));
}

}  // namespace

#pragma once
// A window holding the sheet panel alone, as the main window will, shown on the offscreen
// platform; songs built into it; the paintings it reports; pixel comparison.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "tests/viewer/sheetview/SheetFixtures.h"
#include "ui/ScriptedDialogService.h"
#include "viewer/sheetview/MusicNotesPanel.h"

namespace sheet_fixtures {

class PanelFixture : public ::testing::Test {
 protected:
  PanelFixture() {
    window = std::make_unique<QWidget>();
    window->resize(1200, 800);
    panel = new clefwarden::TMusicNotesPanel(window.get());
    QObject::connect(panel, &clefwarden::TMusicNotesPanel::SheetPainted,
                     [this](bool withTitle) { paints.push_back(withTitle); });
    window->show();
  }

  // Lays the song out as the main window does; the previous file and options stay alive until
  // the sheet has the new ones.
  void Build(const Bytes& bytes, const QString& name = QStringLiteral("song.mid"),
             bool lyricsEditing = false) {
    auto nextFile = std::make_unique<clefwarden::TMidiFile>(bytes, name);
    ASSERT_TRUE(nextFile->Valid());
    auto nextOptions = std::make_unique<clefwarden::TMidiOptions>(*nextFile);
    nextOptions->isLyricsEditing = lyricsEditing;
    panel->Notes().BuildScoreSheet(nextFile.get(), nextOptions.get());
    file = std::move(nextFile);
    options = std::move(nextOptions);
    ASSERT_TRUE(panel->Notes().HasLayout());
  }
  void Resize(int width) { panel->resize(width, clefwarden::PanelStartHeight); }

  QScrollBar* Bar() const { return panel->ScrollBox()->verticalScrollBar(); }
  int ViewHeight() const { return panel->ScrollBox()->viewport()->height(); }
  // What the scroll box shows, as the screen would get it.
  QImage Shown() const {
    return panel->ScrollBox()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The whole sheet image painted afresh, as `--render` writes it.
  QImage WholeSheet() {
    clefwarden::TSheetImage* image = panel->SheetImage();
    QImage whole(image->width(), image->height(), QImage::Format_RGB32);
    QPainter painter(&whole);
    clefwarden::PaintSheetPart(painter, panel->Notes(), panel->Zoom(), whole.rect(), pen);
    return whole;
  }

  ui::ScriptedDialogService dialogs;
  std::unique_ptr<clefwarden::TMidiFile> file;
  std::unique_ptr<clefwarden::TMidiOptions> options;
  std::unique_ptr<QWidget> window;
  clefwarden::TMusicNotesPanel* panel = nullptr;  // the window's
  std::vector<bool> paints;                       // one per painting: with the title or not
  clefwarden::TPen pen;
};

// Pixels whose channels differ by more than 64 between two images of one size (all of them
// when the sizes differ).
inline qint64 DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return qint64(a.width()) * a.height() + 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  qint64 differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      if (std::abs(qRed(p[col]) - qRed(q[col])) > 64 ||
          std::abs(qGreen(p[col]) - qGreen(q[col])) > 64 ||
          std::abs(qBlue(p[col]) - qBlue(q[col])) > 64)
        ++differing;
  }
  return differing;
}

// Pixels that are neither white nor black, and pixels that are clearly red.
struct TInk {
  qint64 dark = 0;
  qint64 grey = 0;
  qint64 red = 0;
  int redLeft = -1;
  int left = -1;
  int right = -1;
};
inline TInk InkOf(const QImage& image) {
  TInk ink;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = line[x];
      if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) {
        ++ink.red;
        if (ink.redLeft < 0 || x < ink.redLeft) ink.redLeft = x;
        continue;
      }
      const int g = qGray(c);
      if (g != 0 && g != 255) ++ink.grey;
      if (g < 128) {
        ++ink.dark;
        if (ink.left < 0 || x < ink.left) ink.left = x;
        ink.right = std::max(ink.right, x);
      }
    }
  }
  return ink;
}

inline bool AllWhite(const QImage& image) {
  const TInk ink = InkOf(image);
  return ink.dark == 0 && ink.grey == 0 && ink.red == 0;
}

}  // namespace sheet_fixtures

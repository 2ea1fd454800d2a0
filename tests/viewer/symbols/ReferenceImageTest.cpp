// Offscreen renders compared with reviewed reference images in tests/data/viewer. Every render
// is also written to the build folder (tests/viewer/symbols/rendered) for review.
#include <gtest/gtest.h>

#include <QDir>

#include "tests/viewer/symbols/ImageCompare.h"
#include "tests/viewer/symbols/SymbolsFixture.h"
#include "viewer/sheet/images-generator/SymbolArt.h"
#include "viewer/symbols/KeySignature.h"

namespace clefwarden {
namespace {

using namespace testing_images;
using ReferenceImageTest = SymbolsFixture;

// The lines run from LM to the x given as width, so width is their right end and not their length.
void DrawStaffLines(TGraphics& g, TPen& pen, int ytop, int width) {
  // The pen is shared with the symbols drawn in between, so its width is set anew.
  pen.SetWidth(1);
  for (int k = 0; k < 5; ++k) g.DrawLine(pen, LM, StaffLineY(ytop, k), width, StaffLineY(ytop, k));
}

// The clef picture where a clef of the staff's start stands, to show which staff this is.
int DrawClefPicture(TGraphics& g, TClef clef, int ytop) {
  const TCommonVars& v = CommonVars();
  const QImage& image = clef == TClef::Treble ? v.imgTreble() : v.imgBass();
  const int SH = v.Staff_Height(), NH = v.Note_Height();
  // With small notes the treble picture is 37 + 3 = 40 high and starts one note height above the
  // staff; the bass picture is 25 - 6 = 19 high and starts at its top.
  const int h = clef == TClef::Treble ? 3 * SH / 2 + NH / 2 : SH - NH;
  const int y = clef == TClef::Treble ? ytop - NH : ytop;
  g.DrawImage(image, LM, y, double(h) * image.width() / image.height(), h);
  // The x from which the caller may go on drawing.
  return LM + 3 * v.Note_Width();
}

// Keys in the order C, 1 to 5 sharps, 1 to 6 flats.
std::vector<std::unique_ptr<TKeySignature>> AllKeys() {
  std::vector<std::unique_ptr<TKeySignature>> keys;
  // Sharps end at 5 and flats at 6, which with C gives 12 keys; a count of six sharps would be
  // taken as C major.
  for (int sharps = 0; sharps <= 5; ++sharps)
    keys.push_back(std::make_unique<TKeySignature>(sharps, 0));
  for (int flats = 1; flats <= 6; ++flats)
    keys.push_back(std::make_unique<TKeySignature>(0, flats));
  return keys;
}

// One staff per clef and note size, each holding the 12 key signatures between bar lines.
QImage RenderKeySignatureStrip(TCommonVars& vars) {
  constexpr int Width = 600;
  constexpr int RowHeight = 70;
  constexpr double Zoom = 2;
  // Built once before the note size changes, so the same key objects serve all four rows.
  const auto keys = AllKeys();
  return Render(Width, 4 * RowHeight, Zoom, [&](TGraphics& g, TPen& pen) {
    int row = 0;
    for (const bool large : {false, true}) {
      // Has to come before the row is drawn, as the staff, the clef and the gaps read their
      // metrics from vars.
      vars.SetNoteSize(large);
      for (const TClef clef : {TClef::Treble, TClef::Bass}) {
        const int ytop = row * RowHeight + 20;
        DrawStaffLines(g, pen, ytop, Width - 4);
        int x = DrawClefPicture(g, clef, ytop);
        for (const auto& key : keys) {
          g.TranslateTransform(x, 0);
          int w = 0;
          for (const TAccidSymbol* sign : key->GetSymbols(clef)) {
            // Each sign is shifted by the widths of those before it. The shift must be taken back
            // before w grows, or the two would not cancel and later signs would drift.
            g.TranslateTransform(w, 0);
            sign->Draw(g, pen, ytop);
            g.TranslateTransform(-w, 0);
            w += sign->Width();
          }
          g.TranslateTransform(-x, 0);
          // One note width stays free before the bar line and another after it.
          x += w + vars.Note_Width();
          pen.SetWidth(1);
          g.DrawLine(pen, x, StaffLineY(ytop, 0), x, StaffLineY(ytop, 4));
          x += vars.Note_Width();
        }
        ++row;
      }
    }
    // Puts back the small notes that vars starts with.
    vars.SetNoteSize(false);
  });
}

TEST_F(ReferenceImageTest, KeySignaturesOnBothClefsAtBothSizes) {
  EXPECT_TRUE(MatchesReference(RenderKeySignatureStrip(*vars), "key-signatures.png"));
}

TEST_F(ReferenceImageTest, AccidentalsEnlarged) {
  constexpr double Zoom = 8;
  const QImage image = Render(60, 40, Zoom, [](TGraphics& g, TPen& pen) {
    constexpr int Ytop = 10;
    DrawStaffLines(g, pen, Ytop, 56);
    int x = 10;
    for (const TAccid accid : {TAccid::Sharp, TAccid::Flat, TAccid::Natural}) {
      const TAccidSymbol sign(accid, {LetterB, 5}, TClef::Treble);  // on the middle line
      g.TranslateTransform(x, 0);
      sign.Draw(g, pen, Ytop);
      // Back to the origin, so that x stays an absolute position: 10, 25 and 40.
      g.TranslateTransform(-x, 0);
      x += 15;
    }
  });
  EXPECT_TRUE(MatchesReference(image, "accidentals.png"));
}

TEST_F(ReferenceImageTest, EmbeddedImagesAreTheGeneratorsOutput) {
  for (const art::SymbolImageFile& file : art::SymbolImageFiles()) {
    const QImage drawn = art::DrawSymbolImage(file.resource, art::DigitFontFile());
    // A null image has no pixels to compare, so the test ends here.
    ASSERT_FALSE(drawn.isNull()) << file.resource.toStdString();
    const QImage embedded = LoadPngResource(file.resource);
    ASSERT_EQ(drawn.size(), embedded.size()) << file.resource.toStdString();
    const QString checkedIn = QDir(QStringLiteral(ZT_SYMBOL_IMAGE_DIR)).filePath(file.fileName);
    // The share is far wider than the default: a 30 x 30 digit may differ in 9 of its 900 pixels,
    // where 0.0002 would allow none.
    EXPECT_TRUE(
        MatchesImageFile(drawn, checkedIn, QStringLiteral("generated-") + file.fileName, 0.01))
        << file.resource.toStdString();
  }
}

}  // namespace
}  // namespace clefwarden

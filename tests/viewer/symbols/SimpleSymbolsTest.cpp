// Clefs, time signatures, bars, blanks, rests and lyrics: their widths and extents at both note
// sizes, what they draw, and where.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/TestSupport.h"
#include "tests/viewer/symbols/ImageCompare.h"
#include "tests/viewer/symbols/SymbolsFixture.h"
#include "viewer/symbols/BarSymbol.h"
#include "viewer/symbols/ClefSymbol.h"
#include "viewer/symbols/LyricSymbol.h"
#include "viewer/symbols/RestSymbol.h"
#include "viewer/symbols/TimeSigSymbol.h"

namespace clefwarden {
namespace {

using namespace testing_images;
using SimpleSymbolsTest = SymbolsFixture;

// Leaves room above the staff for ink that begins higher, such as the treble clef at Ytop - 6.
constexpr int Ytop = 30;
// One pixel is a quarter of a world unit, which is the finest step InkBounds can report here.
constexpr double Zoom = 4;

// The symbol draws from the left edge of the image, so ink positions can be compared directly with
// its widths. A caller with wide symbols must ask for more than 60 units, as ink past the edge is
// cut off.
QImage RenderSymbol(const TMusicSymbol& symbol, int width = 60) {
  return Render(width, 100, Zoom, [&](TGraphics& g, TPen& pen) { symbol.Draw(g, pen, Ytop); });
}

// Stricter than an empty InkBounds, which passes over pixels lighter than mid-grey: here even a
// faint trace counts as drawn.
bool AllWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

// The measures at one note size, handed to the expectations so that one formula serves both: 5, 6,
// 7 for small notes and 7, 8, 10 for large ones.
struct Metrics {
  int LS, NH, NW;
};

// One row of the table. The symbol is given as a maker and not as an object, so that it can be
// built anew after each change of note size; the expected measures are functions for the same
// reason.
struct SymbolCase {
  const char* name;
  std::function<std::unique_ptr<TMusicSymbol>()> make;
  std::function<int(Metrics)> minWidth, width, above, below;
  int startTime;
  bool drawsSomething;
};

// Wraps a constant so that it fits the columns of formulas.
std::function<int(Metrics)> Fixed(int value) {
  return [value](Metrics) { return value; };
}

TEST_F(SimpleSymbolsTest, WidthsAndExtentsAtBothNoteSizes) {
  const auto twoNW = [](Metrics m) { return 2 * m.NW; };
  const auto threeNW = [](Metrics m) { return 3 * m.NW; };
  const auto twoNH = [](Metrics m) { return 2 * m.NH; };
  // Whole-number division: 12 + 3 = 15 with small notes and 16 + 4 = 20 with large ones.
  const auto restWidth = [](Metrics m) { return 2 * m.NH + m.NH / 2; };
  // Half of an odd note width is rounded down, so small notes give 15 + 3 = 18 and large ones 20 +
  // 5 = 25.
  const auto dottedRestWidth = [](Metrics m) { return 2 * m.NH + m.NH / 2 + m.NW / 2; };
  // Columns after the maker are least width, width, extent above and below the staff, start time,
  // and whether ink is expected. A blank has a width but no least width, and a triplet rest takes
  // its room although it draws nothing. Time signatures made without a time start at -1.
  const SymbolCase cases[] = {
      {"small bass clef", [] { return std::make_unique<TClefSymbol>(TClef::Bass, 96, true); },
       twoNW, twoNW, Fixed(0), Fixed(0), 96, true},
      {"normal bass clef", [] { return std::make_unique<TClefSymbol>(TClef::Bass, 0, false); },
       threeNW, threeNW, Fixed(0), Fixed(0), 0, true},
      {"normal treble clef", [] { return std::make_unique<TClefSymbol>(TClef::Treble, 0, false); },
       threeNW, threeNW, twoNH, twoNH, 0, true},
      {"small treble clef", [] { return std::make_unique<TClefSymbol>(TClef::Treble, 384, true); },
       twoNW, twoNW, Fixed(0), [](Metrics m) { return m.NH; }, 384, true},
      {"4/4", [] { return std::make_unique<TTimeSigSymbol>(4, 4); }, twoNH, twoNH, Fixed(0),
       Fixed(0), -1, true},
      {"12/8", [] { return std::make_unique<TTimeSigSymbol>(12, 8); }, twoNH, twoNH, Fixed(0),
       Fixed(0), -1, true},
      {"-1/4", [] { return std::make_unique<TTimeSigSymbol>(-1, 4); }, Fixed(0), Fixed(0), Fixed(0),
       Fixed(0), -1, false},
      {"bar", [] { return std::make_unique<TBarSymbol>(768); }, [](Metrics m) { return 2 * m.LS; },
       [](Metrics m) { return 2 * m.LS; }, Fixed(0), Fixed(0), 768, true},
      {"blank of 17", [] { return std::make_unique<TBlankSymbol>(200, 17); }, Fixed(0), Fixed(17),
       Fixed(0), Fixed(0), 200, false},
      {"whole rest", [] { return std::make_unique<TRestSymbol>(0, TNoteDuration::Whole); },
       restWidth, restWidth, Fixed(0), Fixed(0), 0, true},
      {"eighth rest", [] { return std::make_unique<TRestSymbol>(48, TNoteDuration::Eighth); },
       restWidth, restWidth, Fixed(0), Fixed(0), 48, true},
      {"sixteenth rest", [] { return std::make_unique<TRestSymbol>(24, TNoteDuration::Sixteenth); },
       restWidth, restWidth, Fixed(0), Fixed(0), 24, true},
      // A dotted rest fills a beat of a compound time; its dot takes half a note more room.
      {"dotted quarter rest",
       [] { return std::make_unique<TRestSymbol>(24, TNoteDuration::DottedQuarter); },
       dottedRestWidth, dottedRestWidth, Fixed(0), Fixed(0), 24, true},
      {"triplet rest", [] { return std::make_unique<TRestSymbol>(32, TNoteDuration::Triplet); },
       restWidth, restWidth, Fixed(0), Fixed(0), 32, false},
      {"empty lyric", [] { return std::make_unique<TLyricSymbol>(10, QString()); }, Fixed(0),
       Fixed(0), Fixed(0), Fixed(0), 10, false},
  };
  for (const bool large : {false, true}) {
    // Must precede both the metrics and c.make(), so that the expectation and the symbol belong to
    // the same size.
    vars->SetNoteSize(large);
    const Metrics m{vars->Line_Space(), vars->Note_Height(), vars->Note_Width()};
    for (const SymbolCase& c : cases) {
      const std::string where = std::string(c.name) + (large ? ", large notes" : ", normal notes");
      const auto symbol = c.make();
      EXPECT_EQ(symbol->MinWidth(), c.minWidth(m)) << where;
      EXPECT_EQ(symbol->Width(), c.width(m)) << where;
      EXPECT_EQ(symbol->AboveStaff(), c.above(m)) << where;
      EXPECT_EQ(symbol->BelowStaff(), c.below(m)) << where;
      EXPECT_EQ(symbol->StartTime(), c.startTime) << where;
      // Compared both ways: a symbol that should draw must leave ink, and one that should not must
      // leave the image untouched.
      EXPECT_EQ(!AllWhite(RenderSymbol(*symbol)), c.drawsSomething) << where;
    }
  }
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Where the images land: the normal treble clef is 40 high from NH above ytop, the others start
// at ytop; widths keep the images' aspect ratio.
TEST_F(SimpleSymbolsTest, ClefImagesAreScaledToTheStaff) {
  struct Case {
    TClef clef;
    bool small;
    double top, height;  // normal notes: SH 25, NH 6
  };
  // The normal heights come from the staff: 3 * 25 / 2 + 6 / 2 = 40 for the treble clef and 25 - 6
  // = 19 for the bass.
  const Case cases[] = {{TClef::Treble, false, Ytop - 6, 40},
                        {TClef::Treble, true, Ytop, 31},
                        {TClef::Bass, false, Ytop, 19},
                        {TClef::Bass, true, Ytop, 16}};
  for (const Case& c : cases) {
    const TClefSymbol clef(c.clef, 0, c.small);
    const QRectF ink = InkBounds(RenderSymbol(clef), Zoom);
    const QImage& image = c.clef == TClef::Treble ? vars->imgTreble() : vars->imgBass();
    // The picture's own proportions give the width: a treble clef 40 high is 40 * 77 / 202, about
    // 15.2 wide.
    const double width = c.height * image.width() / image.height();
    const std::string where =
        (c.clef == TClef::Treble ? "treble" : "bass") + std::string(c.small ? " small" : " normal");
    // The tolerances allow for margins inside a picture and for soft edges too light for InkBounds
    // to count.
    EXPECT_NEAR(ink.top(), c.top, 1.5) << where;
    EXPECT_NEAR(ink.height(), c.height, 3) << where;
    EXPECT_GE(ink.left(), 0) << where;
    EXPECT_LE(ink.right(), width + 0.5) << where;
    // The ink must also stay inside the room the clef claims, or it would run into the symbol
    // after it.
    EXPECT_LE(ink.right(), clef.Width()) << where;
  }
}

TEST_F(SimpleSymbolsTest, TimeSignatureStacksItsTwoNumbers) {
  const TTimeSigSymbol threeEight(3, 8);
  const QImage image = RenderSymbol(threeEight);
  const QRectF ink = InkBounds(image, Zoom);
  const int NH = vars->Note_Height();
  EXPECT_GE(ink.top(), Ytop);
  // Two numbers of 2 * NH each fill the height: from 30 to 54 with small notes.
  EXPECT_LE(ink.bottom(), Ytop + 4 * NH);
  EXPECT_LE(ink.right(), 2 * NH);
  // Ink in both halves: the numerator above the middle line and the denominator below it.
  const int middle = int((Ytop + 2 * NH) * Zoom);
  // copy works in pixels, so the cut lies at row (30 + 12) * 4 = 168. Each half is measured from
  // its own top edge.
  EXPECT_FALSE(InkBounds(image.copy(0, 0, image.width(), middle), Zoom).isEmpty());
  EXPECT_FALSE(
      InkBounds(image.copy(0, middle, image.width(), image.height() - middle), Zoom).isEmpty());
}

// Numbers without a digit image of their own are drawn too: from the images of their digits
// (36/8), or as figures of the same height (5/4, 7/8, 13/8, 1/4); a signature at a change
// stands at the tick of its bar and keeps a space clear after it.
TEST_F(SimpleSymbolsTest, AnyTimeSignatureIsDrawn) {
  struct Case {
    int numerator, denominator;
    bool fromImages;
  };
  for (const bool large : {false, true}) {
    vars->SetNoteSize(large);
    const int NH = vars->Note_Height();
    // Images are used only when every digit has one. 36/8 is put together from 3, 6 and 8, while
    // 1/4 and 5/4 are drawn as figures throughout although 4 has an image.
    for (const Case c : {Case{5, 4, false}, Case{7, 8, false}, Case{13, 8, false},
                         Case{1, 4, false}, Case{36, 8, true}, Case{3, 4, true}}) {
      const std::string where = std::to_string(c.numerator) + "/" + std::to_string(c.denominator) +
                                (large ? ", large" : ", normal");
      // The third argument places the signature at a tick inside the piece, which adds the clear
      // space checked below.
      const TTimeSigSymbol sig(c.numerator, c.denominator, 960);
      EXPECT_TRUE(sig.CanDraw()) << where;
      EXPECT_EQ(sig.FromImages(), c.fromImages) << where;
      EXPECT_EQ(sig.StartTime(), 960) << where;
      EXPECT_GT(sig.MinWidth(), NH) << where;
      // Wider than the default to give two-digit numbers room at the large size.
      const QImage image = RenderSymbol(sig, 80);
      const QRectF ink = InkBounds(image, Zoom);
      EXPECT_GE(ink.top(), Ytop - 0.5) << where;
      EXPECT_LE(ink.bottom(), Ytop + 4 * NH + 0.5) << where;
      // In mid-staff a line space stays clear before the note that follows.
      EXPECT_LE(ink.right(), sig.MinWidth() - vars->Line_Space() + 0.5) << where;
      // Together with the line above this pins the right edge: with small notes the free space is
      // at least 5 and less than 11 units, give or take the half unit of tolerance.
      EXPECT_GT(ink.right(), sig.MinWidth() - vars->Line_Space() - NH) << where;
      const int middle = int((Ytop + 2 * NH) * Zoom);
      const QRectF upper = InkBounds(image.copy(0, 0, image.width(), middle), Zoom);
      const QRectF lower =
          InkBounds(image.copy(0, middle, image.width(), image.height() - middle), Zoom);
      ASSERT_FALSE(upper.isEmpty()) << where;
      ASSERT_FALSE(lower.isEmpty()) << where;
      // Each number fills most of its half.
      EXPECT_GT(upper.height(), 1.5 * NH) << where;
      EXPECT_GT(lower.height(), 1.5 * NH) << where;
    }
  }
  const TTimeSigSymbol wide(13, 8);
  // Both are made without a time, so the difference comes from the second digit alone.
  EXPECT_GT(wide.MinWidth(), TTimeSigSymbol(7, 8).MinWidth());
}

TEST_F(SimpleSymbolsTest, BarIsALineThroughTheStaffAndStaysLeft) {
  for (const bool large : {false, true}) {
    vars->SetNoteSize(large);
    TBarSymbol bar(0);
    const int LS = vars->Line_Space(), NW = vars->Note_Width();
    const QRectF narrow = InkBounds(RenderSymbol(bar), Zoom);
    // Whole-number division again: the line is centred on x 3 with small notes and on x 5 with
    // large ones.
    EXPECT_NEAR(narrow.center().x(), NW / 2, 0.01);
    EXPECT_DOUBLE_EQ(narrow.top(), Ytop);
    EXPECT_DOUBLE_EQ(narrow.bottom(), Ytop + 4 * LS + 4 * LW);
    bar.SetWidth(40);
    // The extra width must fall to the right of the line. Clefs, time signatures and rests behave
    // the other way and move right with their width.
    EXPECT_EQ(InkBounds(RenderSymbol(bar), Zoom), narrow);
  }
}

TEST_F(SimpleSymbolsTest, RestFiguresStandInTheirPlaces) {
  const int NH = vars->Note_Height(), NW = vars->Note_Width();
  const double inset = NH / 2.0;  // every figure begins NH/2 in from the left
  const TRestSymbol whole(0, TNoteDuration::Whole);
  // With small notes this is the box from y 36 to 39. Exact equality works because its edges fall
  // on whole pixels at this zoom.
  EXPECT_EQ(InkBounds(RenderSymbol(whole), Zoom), QRectF(inset, Ytop + NH, NW, NH / 2));
  const TRestSymbol half(0, TNoteDuration::Half);
  // Begins where the whole rest ends and covers y 39 to 42, so the vertical place alone tells the
  // two apart.
  EXPECT_EQ(InkBounds(RenderSymbol(half), Zoom), QRectF(inset, Ytop + NH + NH / 2, NW, NH / 2));
  for (const bool large : {false, true}) {
    vars->SetNoteSize(large);
    // Read again after the size change; NH and inset above still hold the small values.
    const int nh = vars->Note_Height();
    // A bar filled with short rests shows each of them.
    for (const TNoteDuration dur : {TNoteDuration::Quarter, TNoteDuration::Eighth,
                                    TNoteDuration::Sixteenth, TNoteDuration::ThirtySecond}) {
      const TRestSymbol rest(0, dur);
      const QRectF ink = InkBounds(RenderSymbol(rest), Zoom);
      const std::string where = std::to_string(int(dur)) + (large ? " large" : " normal");
      ASSERT_FALSE(ink.isEmpty()) << where;
      // One unit of slack on the left, since the figures of the short rests are not plain boxes
      // like the two above.
      EXPECT_GE(ink.left(), nh / 2.0 - 1) << where;
      EXPECT_LE(ink.right(), rest.Width()) << where;
      EXPECT_GE(ink.top(), Ytop) << where;
      EXPECT_LE(ink.bottom(), Ytop + 4 * nh) << where;
    }
  }
}

TEST_F(SimpleSymbolsTest, WiderSymbolsDrawRightAligned) {
  // Makers, because SetWidth below changes the symbol for good.
  const std::function<std::unique_ptr<TMusicSymbol>()> makers[] = {
      [] { return std::make_unique<TClefSymbol>(TClef::Treble, 0, false); },
      [] { return std::make_unique<TTimeSigSymbol>(6, 8); },
      [] { return std::make_unique<TRestSymbol>(0, TNoteDuration::Quarter); },
  };
  for (const auto& make : makers) {
    const auto symbol = make();
    const QRectF narrow = InkBounds(RenderSymbol(*symbol), Zoom);
    // Nine units are 36 whole pixels, so the shifted ink can be compared exactly. The narrow
    // picture has to be taken before this call.
    symbol->SetWidth(symbol->MinWidth() + 9);
    const QRectF wide = InkBounds(RenderSymbol(*symbol), Zoom);
    EXPECT_EQ(wide, narrow.translated(9, 0)) << symbol->MinWidth();
  }
}

TEST_F(SimpleSymbolsTest, LyricIsMeasuredWhenItsTextIsSet) {
  // Starts empty, so the sizes checked below can only come from SetText.
  TLyricSymbol lyric(96, QString());
  EXPECT_EQ(lyric.MinHeight(), 0);
  lyric.SetText(QStringLiteral("la"));
  const QRectF measured = vars->MeasureString(QStringLiteral("la"));
  // nearbyint sends halves to the even number by default, so 12.5 becomes 12 where std::round
  // would give 13. The expectation rounds this way to agree with the lyric at such values.
  const int width = int(std::nearbyint(measured.width()));
  const int height = int(std::nearbyint(measured.height()));
  ASSERT_GT(width, 0);
  EXPECT_EQ(lyric.Width(), width);
  EXPECT_EQ(lyric.MinWidth(), width);
  EXPECT_EQ(lyric.Height(), height);
  EXPECT_EQ(lyric.MinHeight(), height);
  // A lyric with text reserves at least two note heights below the staff, 12 with small notes; an
  // empty one reserves nothing, as the end of the test shows.
  EXPECT_EQ(lyric.BelowStaff(), std::max(height, 2 * vars->Note_Height()));
  EXPECT_EQ(lyric.AboveStaff(), 0);
  EXPECT_EQ(lyric.StartTime(), 96);

  lyric.SetText(QStringLiteral("lalala"));
  // Three syllables of width t measure 3t + 4 and twice the single one 2t + 8, so this holds once
  // t is more than 4.
  EXPECT_GT(lyric.Width(), 2 * width);
  // Clearing the text must also take back the room it had claimed.
  lyric.SetText(QString());
  EXPECT_EQ(lyric.Width(), 0);
  EXPECT_EQ(lyric.Height(), 0);
  EXPECT_EQ(lyric.BelowStaff(), 0);
}

TEST_F(SimpleSymbolsTest, LyricTextComesFromWindows1252Bytes) {
  // The byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
  // the two decodings apart; 0xE9 is the same letter in both.
  const auto lyric = TLyricSymbol::FromBytes(5, QByteArray("\xE9t\xE9 \x80", 5));
  EXPECT_EQ(lyric->Text(), QStringLiteral(u"\u00E9t\u00E9 \u20AC"));
  EXPECT_EQ(lyric->StartTime(), 5);
  EXPECT_GT(lyric->Width(), 0);
}

// The lyric clears its own box before writing, so an old text under it disappears.
TEST_F(SimpleSymbolsTest, LyricClearsItsPlaceAndWritesAtItsX) {
  TLyricSymbol lyric(0, QStringLiteral("mi"));
  // Unlike the symbols rendered above, a lyric adds its own x when it draws.
  lyric.SetX(12);
  const QImage image = Render(80, 60, 1, [&](TGraphics& g, TPen& pen) {
    // On the usual white image the clearing would not show, so the ground is painted black first.
    g.FillRectangle(vars->Brushes_Black(), 0, 0, 80, 60);
    lyric.Draw(g, pen, 20);
  });
  // The cleared box is white around the ink; everything outside it stays black.
  const QRect box(12, 20, lyric.Width(), lyric.Height());
  // At zoom 1 a unit is a pixel. The spot lies in the top row, above the letters, where only the
  // clearing can have made it white.
  EXPECT_EQ(image.pixel(box.left() + 1, box.top()), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(box.left() - 1, box.top()), qRgb(0, 0, 0));
  // QRect::right() is the last column inside the box, so + 1 is the first one outside it.
  EXPECT_EQ(image.pixel(box.right() + 1, box.bottom()), qRgb(0, 0, 0));
  // Cropped first, because the black ground around the box would count as ink.
  const QRectF ink = InkBounds(image.copy(box), 1);
  EXPECT_FALSE(ink.isEmpty());  // the text itself
  // Ink as wide as the box would mean that the black ground was still there.
  EXPECT_LT(ink.width(), box.width());
}

// A clef whose image is gone is left out; the error is shown once, after the drawing, however
// often the clef is drawn.
TEST_F(SimpleSymbolsTest, AMissingClefImageIsReportedOnceAfterPainting) {
  // Built while the images are still loaded; releasing them afterwards shows that the clef looks
  // its picture up when it draws.
  const TClefSymbol clef(TClef::Bass, 0, false);
  vars->ReleaseSymbolImages();
  EXPECT_TRUE(AllWhite(RenderSymbol(clef)));
  EXPECT_TRUE(AllWhite(RenderSymbol(clef)));
  EXPECT_TRUE(dialogs.messages.isEmpty());  // nothing from inside the painting
  // The message is delivered by the event loop, so events must run before it can appear.
  ASSERT_TRUE(test_support::SpinUntil([&] { return !dialogs.messages.isEmpty(); }));
  // Runs events a little longer, so that a second message from the second drawing would have time
  // to arrive.
  test_support::SpinFor(50);
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Error drawing clef symbol")});
  // Drawing again after the message was shown must not start another report.
  EXPECT_TRUE(AllWhite(RenderSymbol(clef)));
  test_support::SpinFor(50);
  EXPECT_EQ(dialogs.messages.size(), 1);
}

}  // namespace
}  // namespace clefwarden

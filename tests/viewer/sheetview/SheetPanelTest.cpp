// The sheet panel held alone in a window: sizes and zoom from the width, the title band, point
// queries, painting and scrolling back to the top, the wheel, a click, and the sheet image that
// holds only the rows near the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include "tests/TestSupport.h"
#include "tests/viewer/sheetview/PanelFixture.h"
#include "viewer/symbols/ChordSymbol.h"

namespace {

using namespace clefwarden;
using namespace sheet_fixtures;

// Adds nothing of its own: the window, the panel, the list of paints and the helpers come from the
// fixture. The class gives the suite its name.
class SheetPanel : public PanelFixture {};

// The numbers hang together: 844 less 14 gives the 830 of the title and the scroll box, 830 less
// 30 gives the 800 of the sheet, and the box takes the height the title leaves, 750 - 2 - 60 - 6 =
// 682.
TEST_F(SheetPanel, StartsWhiteAt844By750WithZoomOne) {
  EXPECT_EQ(panel->size(), QSize(844, 750));
  EXPECT_EQ(panel->TitleImage()->geometry(), QRect(7, 2, 830, 60));
  EXPECT_EQ(panel->TitleImage()->Image().size(), QSize(830, 60));
  EXPECT_EQ(panel->ScrollBox()->geometry(), QRect(7, 62, 830, 682));
  EXPECT_EQ(panel->SheetImage()->geometry(), QRect(1, 0, 800, 662));
  EXPECT_EQ(panel->Zoom(), 1.0);
  EXPECT_TRUE(AllWhite(Shown()));
  EXPECT_EQ(panel->ScrollBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The zoom is the sheet width over 800, and the title height is 60 times the zoom: a panel of 1000
// has a sheet of 956, zoom 1.195 and a title of 71.7, rounded to 72. At 700 the box and the sheet
// stay as at 844, while the title still narrows to 686.
struct TZoomRow {
  int panelWidth;
  int scrollBoxWidth;
  int sheetWidth;
  double zoom;
  int titleHeight;
  bool repainted;  // the zoom differs from the 1.0 of a new panel
};

TEST_F(SheetPanel, TheWidthGivesTheZoom) {
  const TZoomRow rows[] = {
      {844, 830, 800, 1.0, 60, false},
      {1084, 1070, 1040, 1.3, 78, true},
      {700, 830, 800, 1.0, 60, false},
      {1000, 986, 956, 1.195, 72, true},
  };
  for (const TZoomRow& row : rows) {
    SCOPED_TRACE(row.panelWidth);
    // A fresh window and panel for each row, so that no row inherits the zoom of the one before.
    // Replacing the window deletes the old one with its children, so the panel must be made and
    // connected again before it is used.
    window = std::make_unique<QWidget>();
    window->resize(1200, 800);
    panel = new TMusicNotesPanel(window.get());
    QObject::connect(panel, &TMusicNotesPanel::SheetPainted,
                     [this](bool withTitle) { paints.push_back(withTitle); });
    window->show();
    Build(OneTrackTwoStaffs());
    // Showing and building may paint as well; dropping those entries leaves what the resize alone
    // causes.
    paints.clear();

    Resize(row.panelWidth);
    EXPECT_EQ(panel->ScrollBox()->width(), row.scrollBoxWidth);
    EXPECT_EQ(panel->SheetImage()->width(), row.sheetWidth);
    EXPECT_DOUBLE_EQ(panel->Zoom(), row.zoom);
    EXPECT_EQ(panel->TitleImage()->geometry(), QRect(7, 2, row.panelWidth - 14, row.titleHeight));
    EXPECT_EQ(panel->TitleImage()->Image().size(), QSize(row.panelWidth - 14, row.titleHeight));
    EXPECT_EQ(panel->ScrollBox()->geometry(),
              QRect(7, 2 + row.titleHeight, row.scrollBoxWidth, 750 - 2 - row.titleHeight - 6));
    EXPECT_EQ(paints, row.repainted ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(panel->SheetImage()->height(), panel->SheetHeight());

    // The zoom does not change this time, so the count must stay where the first resize left it.
    Resize(row.panelWidth);
    EXPECT_EQ(paints.size(), row.repainted ? 1u : 0u) << "a second resize to the same width";
  }
}

TEST_F(SheetPanel, SheetHeightIsTheStaffsAtTheZoomAndTheMargin) {
  Resize(1084);
  Build(FourTracksWithLyrics());
  int units = 0;
  for (const auto& staff : panel->Notes().Staffs()) units += staff->Height();
  // The unscaled heights are added first and rounded once; rounding staff by staff could drift by
  // some pixels. A sum of 1000 would give 1300 + 4 = 1304.
  EXPECT_EQ(panel->SheetHeight(), RoundEven(1.3 * units) + 4);
  EXPECT_EQ(panel->SheetImage()->height(), panel->SheetHeight());
}

// The folder is dropped, underscores turn into spaces, and the first ".mid" in either case turns
// into one space. So "a.midnight.mid" loses the ".mid" inside the word and keeps the one at its
// end, and "My_song_one.MID" ends in a space.
TEST(SheetTitle, TextFromTheFileName) {
  const std::pair<const char*, const char*> rows[] = {
      {"My_song_one.MID", "My song one "},
      {"a.midnight.mid", "a night.mid"},
      {"/home/me/songs/Blue_Moon.mid", "Blue Moon "},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& [name, title] : rows)
    EXPECT_EQ(SheetTitleText(QString::fromUtf8(name)).toStdString(), title) << name;
}

// One pixel less than the title up to 19, two less at 20, so that titles of 19 and 20 share the
// note size 18.
TEST(SheetTitle, EditingNoteSizeFollowsTheTitleSize) {
  const std::pair<int, int> rows[] = {{16, 15}, {17, 16}, {18, 17}, {19, 18}, {20, 18}};
  for (const auto& [title, note] : rows) EXPECT_EQ(EditingNotePixelSize(title), note) << title;
}

TEST_F(SheetPanel, TitleFontSizeIsKeptWithin16To20) {
  QString name;
  int size = 0, style = 0;
  bool antialiasing = false;
  panel->GetTitleFont(name, size, style, antialiasing);
  EXPECT_EQ(name, "Tahoma");
  EXPECT_EQ(size, 16);
  EXPECT_EQ(style, 1);
  EXPECT_TRUE(antialiasing);
  // The first pair fixes the element type that the other braces are built as. A size of 12 is
  // raised to 16, 24 is lowered to 20, and 18 is stored as given.
  for (const auto& [given, stored] : {std::pair{12, 16}, {24, 20}, {18, 18}}) {
    panel->SetTitleFont(QStringLiteral("Arial"), given, 0, false);
    panel->GetTitleFont(name, size, style, antialiasing);
    EXPECT_EQ(size, stored) << given;
    EXPECT_EQ(name, "Arial");
    EXPECT_FALSE(antialiasing);
  }
}

TEST_F(SheetPanel, TitleBandShowsTheSongCentredAndTheEditingNote) {
  Resize(1084);
  Build(OneTrackTwoStaffs(), QStringLiteral("/tmp/My_song_one.MID"));
  const QImage& title = panel->TitleImage()->Image();
  const TInk ink = InkOf(title);
  ASSERT_GT(ink.dark, 0);
  // The middle of the ink is compared with the middle of the band; the 4 pixels allow for uneven
  // glyph edges and for the space that replaced the file ending.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, title.width() / 2.0, 4);
  EXPECT_EQ(ink.red, 0);
  EXPECT_GT(ink.grey, 0) << "antialiased text";

  panel->SetTitleFont(QStringLiteral("Tahoma"), 20, 1, false);
  EXPECT_EQ(InkOf(panel->TitleImage()->Image()).grey, 0) << "one bit per pixel";

  // Laid out for lyric editing, the title carries the note at the left.
  Build(OneTrackTwoStaffs(), QStringLiteral("other.mid"), true);
  const TInk editing = InkOf(panel->TitleImage()->Image());
  EXPECT_GT(editing.red, 0);
  // The note begins 25 units in, which is 32.5 pixels at zoom 1.3, and its first red pixel must
  // come less than 10 pixels after that.
  EXPECT_GE(editing.redLeft, RoundEven(25 * 1.3));
  EXPECT_LT(editing.redLeft, 25 * 1.3 + 10);
}

TEST_F(SheetPanel, PointQueriesFindTheStaffAndItsRange) {
  Build(OneTrackTwoStaffs());
  const auto& staffs = panel->Notes().Staffs();
  ASSERT_GE(staffs.size(), 2u);
  const int h0 = staffs[0]->Height();
  const int h1 = staffs[1]->Height();
  int all = 0;
  for (const auto& staff : staffs) all += staff->Height();

  // Neither value can be a real index, so an unchanged -5 shows that a miss does not write to the
  // two outputs. The panel is still at its first size here, zoom 1.0, so staff heights can be used
  // as pixels.
  int staffNumber = -5, symbolNumber = -5;
  EXPECT_EQ(panel->PulseTimeForPoint(QPoint(300, all + 1), staffNumber, symbolNumber), -1);
  EXPECT_EQ(staffNumber, -5) << "left as it was";
  EXPECT_EQ(panel->PulseTimeForPoint(QPoint(300, all + 1)), -1);
  panel->PulseTimeForPoint(QPoint(300, h0), staffNumber, symbolNumber);
  EXPECT_EQ(staffNumber, 0) << "the boundary belongs to the upper staff";
  panel->PulseTimeForPoint(QPoint(300, h0 + 1), staffNumber, symbolNumber);
  EXPECT_EQ(staffNumber, 1);
  // The staff is asked with the same y as the panel, not with one counted from its own top: points
  // stay in sheet coordinates all the way down.
  EXPECT_EQ(panel->PulseTimeForPoint(QPoint(300, h0 + 1)),
            staffs[1]->PulseTimeForPoint(QPoint(300, h0 + 1)));

  int top = -1, bottom = -1;
  ASSERT_TRUE(panel->GetStaffVerticalRange(0, top, bottom));
  EXPECT_EQ(top, 0);
  // The range ends one short of the height, while the point query above still counts y = h0 as
  // staff 0. The two methods draw the boundary differently, so one cannot stand in for the other.
  EXPECT_EQ(bottom, h0 - 1);
  EXPECT_FALSE(panel->GetStaffVerticalRange(-1, top, bottom));
  EXPECT_FALSE(panel->GetStaffVerticalRange(int(staffs.size()), top, bottom));

  Resize(1084);
  ASSERT_TRUE(panel->GetStaffVerticalRange(1, top, bottom));
  // Tops and bottoms are added up unscaled and then multiplied by the zoom, so the second staff
  // starts at 1.3 times the first one's height.
  EXPECT_EQ(top, RoundEven(1.3 * h0));
  EXPECT_EQ(bottom, RoundEven((h0 + h1 - 1) * 1.3));
}

TEST_F(SheetPanel, PressingANoteGivesItsPointAndTime) {
  Resize(1084);
  Build(FourTracksWithLyrics());
  const TStaff& staff = *panel->Notes().Staffs()[0];
  int chordIndex = -1;
  // Takes the first chord that does not start at time 0, so that a query that merely returned 0
  // could not pass.
  for (size_t i = 0; i < staff.Symbols().size() && chordIndex < 0; ++i)
    if (dynamic_cast<const TChordSymbol*>(staff.Symbols()[i]) && staff.Symbols()[i]->StartTime())
      chordIndex = int(i);
  ASSERT_GE(chordIndex, 0);
  const int x = staff.GetSymbolPosX(chordIndex) + 3;
  // The staff gives unscaled positions, while the mouse works in pixels of the zoomed sheet, so
  // both coordinates are scaled. The 3 and the 4 move the point off the symbol's left edge and the
  // staff's top.
  const QPoint at(RoundEven(x * 1.3), RoundEven((staff.Ytop() + 4) * 1.3));

  std::vector<QPoint> pressed;
  QObject::connect(panel, &TMusicNotesPanel::OnSheetMouseDown,
                   [&](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point) {
                     EXPECT_EQ(button, Qt::LeftButton);
                     pressed.push_back(point);
                   });
  QTest::mouseClick(panel->SheetImage(), Qt::LeftButton, {}, at);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0], at);
  // The signal hands on the pixel as clicked, with the zoom still in it, and the time query takes
  // it in that form; scaling it in between would apply the zoom twice.
  EXPECT_EQ(panel->PulseTimeForPoint(pressed[0]), staff.Symbols()[size_t(chordIndex)]->StartTime());
}

TEST_F(SheetPanel, PaintingPlacesTheRows) {
  Build(FourTracksWithLyrics());
  const auto& staffs = panel->Notes().Staffs();
  // The running y proves that the rows touch: each top must equal the bottom before it, and each
  // bottom adds the heights of its staffs, with toStaff included.
  int y = 0;
  for (const TstaffVertRange& row : panel->Notes().StaffVertRanges()) {
    EXPECT_EQ(row.top, y);
    for (int s = row.fromStaff; s <= row.toStaff; ++s) y += staffs[size_t(s)]->Height();
    EXPECT_EQ(row.bottom, y);
  }
  // Without any rows the loop above would check nothing and pass.
  EXPECT_GT(y, 0);
}

TEST_F(SheetPanel, PaintingScrollsBackToTheTop) {
  Resize(1084);
  Build(LongSong(40));
  // A scroll bar clamps its value to the maximum, so the sheet must be long enough for 900 to be a
  // real position away from the top.
  ASSERT_GT(Bar()->maximum(), 1000);
  Bar()->setValue(900);
  panel->SetNoteColors(std::vector<uint32_t>(12, MakeArgb(255, 230, 0, 0)));
  EXPECT_EQ(Bar()->value(), 0);
  EXPECT_EQ(paints.back(), false) << "colours repaint without the title";
  EXPECT_EQ(panel->NoteColor(3), MakeArgb(255, 230, 0, 0));
  EXPECT_GT(InkOf(Shown()).red, 0) << "the note heads take the colour";

  Bar()->setValue(700);
  Build(LongSong(30));
  EXPECT_EQ(Bar()->value(), 0);
}

TEST_F(SheetPanel, LettersFontRepaintsWithoutTheTitle) {
  Build(FourTracksWithLyrics());
  paints.clear();
  panel->SetLettersFont(QStringLiteral("Arial"), 30, 0, false);
  EXPECT_EQ(paints, std::vector<bool>{false});
  QString name;
  // The start values differ from the expected ones, so an output that was not written would show.
  // The size of 30 given above comes back as 13.
  int size = 0, style = -1;
  bool antialiasing = true;
  panel->GetLettersFont(name, size, style, antialiasing);
  EXPECT_EQ(name, "Arial");
  EXPECT_EQ(size, 13);
  EXPECT_EQ(style, 0);
  EXPECT_FALSE(antialiasing);

  // The first lyric's text: one bit per pixel now, smoothed once the flag is set again (the
  // shapes around it are smoothed either way).
  const TStaff& staff = *panel->Notes().Staffs()[0];
  ASSERT_NE(staff.Lyrics(), nullptr);
  // Lyric positions count from the staff's left margin. At zoom 1.0 they are pixels, so the
  // rectangle can be cut straight from the sheet image.
  const QRect lyric(staff.LeftMargin() + staff.Lyrics()->front()->X(), staff.LyricLineY(), 30, 14);
  // Some dark ink must be there first; an empty rectangle would have no grey either.
  EXPECT_GT(InkOf(panel->SheetImage()->CopyPixels(lyric)).dark, 0);
  EXPECT_EQ(InkOf(panel->SheetImage()->CopyPixels(lyric)).grey, 0);
  panel->SetLettersFont(QStringLiteral("Arial"), 13, 0, true);
  EXPECT_GT(InkOf(panel->SheetImage()->CopyPixels(lyric)).grey, 0);
}

// A short song leaves the sheet at x 13; once the bar is needed it moves to x 1. The panel reports
// the bar and places the sheet by its own reckoning, while the bar widget itself becomes visible
// later.
TEST_F(SheetPanel, SheetImageStandsFurtherInWithoutAScrollBar) {
  Build(OneTrackTwoStaffs());
  EXPECT_FALSE(panel->ShowsVerticalBar());
  EXPECT_EQ(panel->SheetImage()->x(), 13);
  Build(LongSong(40));
  EXPECT_TRUE(panel->ShowsVerticalBar());
  // The scroll area shows its bar once the event loop has run.
  EXPECT_TRUE(test_support::SpinUntil([&] { return Bar()->isVisible(); }));
  EXPECT_EQ(panel->SheetImage()->x(), 1);
  EXPECT_EQ(panel->ScrollBox()->horizontalScrollBar()->maximum(), 0) << "no sideways scrolling";
}

TEST_F(SheetPanel, WheelAndScrollUpDownMoveOneLine) {
  Resize(1084);
  Build(LongSong(40));
  Bar()->setValue(400);
  struct TWheelRow {
    QWidget* target;
    int delta;
    int expected;
  };
  // The rows run in order and each starts where the last one ended, from 400: 420, 400, 420, 440,
  // 420, 440. Only the sign of the delta counts: 240 and -15 both move one line of 20 pixels, and
  // 0 goes down like a negative delta.
  const TWheelRow rows[] = {
      {panel->SheetImage(), -120, 420}, {panel->SheetImage(), 120, 400},
      {panel->SheetImage(), 0, 420},    {panel->SheetImage(), -15, 440},
      {panel->TitleImage(), 240, 420},  {panel->ScrollBox()->verticalScrollBar(), -120, 440},
  };
  for (const TWheelRow& row : rows) {
    const QPointF at(10, 10);
    QWheelEvent wheel(at, row.target->mapToGlobal(at), QPoint(), QPoint(0, row.delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(row.target, &wheel);
    EXPECT_EQ(Bar()->value(), row.expected)
        << row.delta << " on " << row.target->metaObject()->className();
  }
  // True scrolls up, from 440 to 420, and false scrolls down again.
  panel->ScrollUpDown(true);
  EXPECT_EQ(Bar()->value(), 420);
  panel->ScrollUpDown(false);
  EXPECT_EQ(Bar()->value(), 440);
}

TEST_F(SheetPanel, ClickingTheSheetGivesTheScrollBoxTheFocus) {
  Build(OneTrackTwoStaffs());
  QLineEdit* other = new QLineEdit(window.get());
  other->move(900, 10);
  other->show();
  other->setFocus();
  // Asks the window for its focus child, which does not depend on the window being active. The
  // focus must sit elsewhere first, or the click would prove nothing.
  ASSERT_EQ(window->focusWidget(), other);
  QTest::mouseClick(panel->SheetImage(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(window->focusWidget(), panel->ScrollBox());
}

TEST_F(SheetPanel, ClearingBlanksTitleAndSheet) {
  Build(FourTracksWithLyrics());
  ASSERT_FALSE(AllWhite(Shown()));
  panel->Notes().ClearScoreSheet();
  EXPECT_TRUE(AllWhite(panel->TitleImage()->Image()));
  EXPECT_TRUE(AllWhite(Shown()));
  paints.clear();
  // With a song loaded this width changes the zoom from 1.0 to 1.3 and paints once.
  Resize(1084);
  EXPECT_TRUE(paints.empty()) << "nothing is painted without a file";
}

// A long sheet at zoom 1.3 is held only near the view; what shows while scrolling is what the
// whole sheet holds there.
TEST_F(SheetPanel, HoldsOnlyTheRowsNearTheViewAndShowsTheWholeSheetsPixels) {
  Resize(1084);
  Build(LongSong(150));
  TSheetImage* image = panel->SheetImage();
  const int view = ViewHeight();
  ASSERT_GT(image->height(), 8 * view);
  // At the top the image holds the view and one more view below it.
  EXPECT_EQ(image->HeldTop(), 0);
  EXPECT_EQ(image->HeldRows(), 2 * view);

  // Taken before any scrolling, as the reference the later views are compared with.
  const QImage whole = WholeSheet();
  const int left = image->x();
  // Checks three things after a scroll: at most three views are held, the held rows cover what is
  // visible, and the visible pixels equal the same rows of the whole sheet. The shown image is cut
  // at the sheet's x, since the sheet does not start at the left edge of the view.
  auto expectShownMatches = [&](const char* how) {
    const int top = Bar()->value();
    EXPECT_LE(image->HeldRows(), 3 * view) << how;
    EXPECT_LE(image->HeldTop(), top) << how;
    // The minimum matters at the end of the sheet, where the view may reach past the last row.
    EXPECT_GE(image->HeldTop() + image->HeldRows(), std::min(top + view, image->height())) << how;
    const QImage shown = Shown();
    const QImage expected = whole.copy(0, top, image->width(), view);
    EXPECT_EQ(DifferingPixels(shown.copy(left, 0, image->width(), view), expected), 0)
        << how << " at " << top;
  };
  for (int i = 0; i < 30; ++i) panel->ScrollUpDown(false);
  expectShownMatches("line by line");
  Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  expectShownMatches("a page down");
  Bar()->setValue(image->height() / 2);
  expectShownMatches("a jump");
  for (int i = 0; i < 7; ++i) panel->ScrollUpDown(true);
  expectShownMatches("lines up");
  Bar()->setValue(Bar()->maximum());
  expectShownMatches("the end");
  // Four bytes a pixel for at most three views. The cast makes the product run in qsizetype rather
  // than int.
  EXPECT_LE(image->HeldBytes(), qsizetype(image->width()) * 3 * view * 4);
}

// The bars save the pixels under them and put them back; that holds for rows not held too.
TEST_F(SheetPanel, PixelsAreCopiedAndPutBackAsIfTheWholeImageExisted) {
  Resize(1084);
  Build(LongSong(150));
  TSheetImage* image = panel->SheetImage();
  const QImage whole = WholeSheet();
  // Starts 500 rows past the held ones, so the copy cannot come from pixels in memory and must
  // still match the whole sheet.
  const int below = image->HeldTop() + image->HeldRows() + 500;
  const QRect far(100, below, 4, 200);
  EXPECT_EQ(DifferingPixels(image->CopyPixels(far), whole.copy(far)), 0);

  // Close to the top, where the bar stands after building, so these rows are held and drawing on
  // them takes effect.
  const QRect near(200, 40, 4, 150);
  const QImage saved = image->CopyPixels(near);
  EXPECT_EQ(DifferingPixels(saved, whole.copy(near)), 0);
  image->DrawOnSurface([&](QPainter& p) { p.fillRect(near, Qt::blue); });
  // Shows that the blue really landed; otherwise putting the saved pixels back would pass without
  // doing anything.
  EXPECT_GT(DifferingPixels(image->CopyPixels(near), saved), 0);
  image->PutPixels(near.topLeft(), saved);
  EXPECT_EQ(image->CopyPixels(near), saved) << "pixel for pixel";

  // Pixels put where no rows are held are dropped: those rows come back as the sheet.
  QImage blue(4, 200, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  image->PutPixels(far.topLeft(), blue);
  EXPECT_EQ(DifferingPixels(image->CopyPixels(far), whole.copy(far)), 0);
}

}  // namespace

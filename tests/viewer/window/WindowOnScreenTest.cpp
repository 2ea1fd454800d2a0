// The score window as it stands on the user's screen: it opens inside the screen's available
// area with every control of the tool panel and every menu in reach, each zoom step chosen
// through the View menu draws the sheet at its own scale whatever width the window had, and
// the instruments dialog shows its rows whole. Judged from the rectangles on screen and from
// the pixels of the sheet, on the offscreen platform and on private X screens.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <cmath>

#include "tests/XServer.h"
#include "tests/viewer/instruments/InstrumentOptions.h"
#include "tests/viewer/window/WindowFixture.h"
#include "ui/ComboBox.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/window/RadioGroup.h"

namespace {

using clefwarden::TFormMain;
using window_fixtures::WindowFixture;

QRect GlobalRect(const QWidget* w) {
  return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The part of `w` that its parents leave in view, in screen coordinates.
QRect ShownRect(const QWidget* w) {
  QRect shown = GlobalRect(w);
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) shown &= GlobalRect(p);
  return shown;
}

QRect Available(const QWidget* w) {
  return w->screen()->availableGeometry();
}

QString Describe(const QRect& r) {
  return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every shown control of the tool panel and every menu title lies whole on the screen's
// available area, uncovered by its parents and by its neighbours.
void ExpectEveryControlInReach(const TFormMain& form) {
  const QRect available = Available(&form);
  EXPECT_TRUE(available.contains(form.frameGeometry()))
      << "window " << Describe(form.frameGeometry()).toStdString() << " on "
      << Describe(available).toStdString();
  std::vector<const QWidget*> controls;
  for (const QWidget* w : form.ButtonsPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible()) controls.push_back(w);
  ASSERT_GE(controls.size(), 18u);
  for (size_t i = 0; i < controls.size(); ++i) {
    const QWidget* w = controls[i];
    const std::string name =
        (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                   : w->objectName())
            .toStdString();
    EXPECT_EQ(ShownRect(w), GlobalRect(w)) << name << " is cut off by the window";
    EXPECT_TRUE(available.contains(GlobalRect(w)))
        << name << " at " << Describe(GlobalRect(w)).toStdString() << " is off the screen";
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(GlobalRect(w).intersects(GlobalRect(controls[j])))
          << name << " overlaps " << controls[j]->objectName().toStdString();
  }
  const QMenuBar* bar = form.menuBar();
  for (QAction* menu : bar->actions()) {
    if (!menu->isVisible()) continue;
    const QRect title(bar->mapToGlobal(bar->actionGeometry(menu).topLeft()),
                      bar->actionGeometry(menu).size());
    EXPECT_FALSE(title.isEmpty()) << menu->text().toStdString() << " is folded away";
    EXPECT_TRUE(ShownRect(bar).contains(title)) << menu->text().toStdString();
    EXPECT_TRUE(available.contains(title)) << menu->text().toStdString();
  }
  EXPECT_TRUE(available.contains(ShownRect(form.Sheet()))) << "sheet";
}

// Length in pixels of the longest staff line on the sheet image: the row with the most dark
// pixels.
int StaffLineLength(clefwarden::TMusicNotesPanel& sheet) {
  clefwarden::TSheetImage* image = sheet.SheetImage();
  const QImage pixels = image->CopyPixels(image->rect());
  int longest = 0;
  for (int y = 0; y < pixels.height(); ++y) {
    int dark = 0;
    for (int x = 0; x < pixels.width(); ++x)
      if (qGray(pixels.pixel(x, y)) < 160) ++dark;
    longest = std::max(longest, dark);
  }
  return longest;
}

class WindowOnScreen : public WindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), test_support::kDeadlineMs));
  }

  // Opens `top` from the menu bar, `sub` from it and clicks `item`, with the mouse.
  void ClickMenu(QMenu* top, QMenu* sub, QAction* item) {
    QMenuBar* bar = form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
    ASSERT_TRUE(test_support::SpinUntil([&] { return top->isVisible(); })) << "menu not open";
    QMenu* last = top;
    if (sub) {
      const QPoint at = top->actionGeometry(sub->menuAction()).center();
      QTest::mouseMove(top, at);
      QTest::mouseClick(top, Qt::LeftButton, {}, at);
      ASSERT_TRUE(test_support::SpinUntil([&] { return sub->isVisible(); })) << "no sub-menu";
      last = sub;
    }
    const QPoint at = last->actionGeometry(item).center();
    QTest::mouseMove(last, at);
    QTest::mouseClick(last, Qt::LeftButton, {}, at);
    ASSERT_TRUE(test_support::SpinUntil([&] { return !top->isVisible(); })) << "menu stays";
  }
  void ChooseZoom(int percent) {
    QAction* item = form->findChild<QAction*>(QStringLiteral("Menu") + QString::number(percent));
    ASSERT_NE(item, nullptr);
    ClickMenu(form->MenuView, form->MenuSelectRatio, item);
    QApplication::processEvents();
  }
  // The scale a zoom step can give on this screen: the window is no wider than the work area,
  // and no narrower than it opened; the sheet never shows its page below 100 %.
  double ReachableScale(int percent) const {
    const int side = form->width() - form->Sheet()->width();
    const int widest =
        Available(form.get()).width() - (form->frameGeometry().width() - form->width());
    const int width =
        std::max(opened, std::min(int(std::lround(800 * percent / 100.0)) + side + 44, widest));
    return std::max(1.0, double(width - side - 44) / 800);
  }
  const int opened = form->width();
};

TEST_F(WindowOnScreen, OpensInsideTheScreenWithEveryControlInReach) {
  ExpectEveryControlInReach(*form);
  OpenSong();
  ExpectEveryControlInReach(*form);
  // So narrow that the sheet shows its page at 100 %.
  EXPECT_LE(form->minimumSizeHint().width(), 844 + form->width() - form->Sheet()->width());
}

// As the song-writing window opens: as large as the screen holds it at its proportions, so at
// least 90 % of the screen's width or height, and centred.
TEST_F(WindowOnScreen, OpensCentredAndUsesTheScreen) {
  const QRect available = Available(form.get());
  const QRect frame = form->frameGeometry();
  EXPECT_TRUE(available.contains(frame))
      << Describe(frame).toStdString() << " on " << Describe(available).toStdString();
  EXPECT_TRUE(frame.width() >= 0.9 * available.width() ||
              frame.height() >= 0.9 * available.height())
      << Describe(frame).toStdString() << " on " << Describe(available).toStdString();
  EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 1);
  EXPECT_LE(std::abs(frame.center().y() - available.center().y()), 1);
}

TEST_F(WindowOnScreen, EachZoomStepDrawsTheSheetAtItsScaleWithTheControlsInReach) {
  OpenSong();
  // The window opens as narrow as zooming takes it: 100 %, checked from the start, keeps it.
  ChooseZoom(100);
  EXPECT_EQ(form->width(), opened);
  const double atStart = form->Sheet()->Zoom();
  const int atOne = int(std::lround(StaffLineLength(*form->Sheet()) / atStart));
  ASSERT_GT(atOne, 400);
  for (const int percent : {120, 140, 160, 180, 200, 140, 100}) {
    SCOPED_TRACE(percent);
    const int height = form->height();
    ChooseZoom(percent);
    const double scale = ReachableScale(percent);
    EXPECT_NEAR(form->Sheet()->Zoom(), scale, 0.01);
    EXPECT_NEAR(double(StaffLineLength(*form->Sheet())) / atOne, scale, 0.03);
    EXPECT_EQ(form->height(), height);
    ExpectEveryControlInReach(*form);
  }
}

TEST_F(WindowOnScreen, AZoomStepHoldsWhateverWidthTheUserGaveTheWindow) {
  OpenSong();
  const int side = form->width() - form->Sheet()->width();
  // Narrowed as far as the window goes, then a step up.
  form->resize(form->minimumSizeHint().width(), form->height());
  ASSERT_TRUE(test_support::SpinUntil([&] { return form->Sheet()->Zoom() == 1.0; }));
  ChooseZoom(140);
  EXPECT_NEAR(form->Sheet()->Zoom(), ReachableScale(140), 0.01);
  // Widened by hand, then a step down.
  const int frame = form->frameGeometry().width() - form->width();
  const int wide = std::min(1300, Available(form.get()).width() - frame);
  form->resize(wide, form->height());
  ASSERT_TRUE(test_support::SpinUntil([&] { return form->Sheet()->width() == wide - side; }));
  ChooseZoom(120);
  EXPECT_NEAR(form->Sheet()->Zoom(), ReachableScale(120), 0.01);
  // Widened again: the step already checked brings its scale back.
  form->resize(wide, form->height());
  ASSERT_TRUE(test_support::SpinUntil([&] { return form->Sheet()->width() == wide - side; }));
  ChooseZoom(120);
  EXPECT_NEAR(form->Sheet()->Zoom(), ReachableScale(120), 0.01);
  ExpectEveryControlInReach(*form);
}

TEST_F(WindowOnScreen, TheInstrumentsDialogOpensOverTheWindowWithEachRowWhole) {
  clefwarden::instruments::TFormInstruments dialog;
  clefwarden::FormInstruments = &dialog;
  OpenSong();
  ClickMenu(form->MenuTrack, nullptr, form->MenuChangeTrInstr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, test_support::kDeadlineMs));
  QApplication::processEvents();
  EXPECT_TRUE(Available(&dialog).contains(dialog.frameGeometry()));
  // Centred on the window, which is wide and high enough to leave it there.
  const QPoint off = dialog.frameGeometry().center() - form->frameGeometry().center();
  EXPECT_LE(std::abs(off.x()), 1) << Describe(dialog.frameGeometry()).toStdString();
  EXPECT_LE(std::abs(off.y()), 1) << Describe(dialog.frameGeometry()).toStdString();
  const QWidget* viewport = dialog.ScrollBox1->viewport();
  const QRect view = GlobalRect(viewport);
  // The headings and every row in view show whole inside the scroll box.
  for (const QLabel* heading : {dialog.Label54, dialog.Label55}) {
    SCOPED_TRACE(heading->text().toStdString());
    ASSERT_TRUE(heading->isVisible());
    EXPECT_EQ(ShownRect(heading), GlobalRect(heading));
    EXPECT_GE(ShownRect(heading).width(),
              heading->fontMetrics().horizontalAdvance(heading->text()));
  }
  int rowsInView = 0;
  for (int i = 0; i < dialog.VisibleTracks(); ++i) {
    SCOPED_TRACE(i + 1);
    const QWidget* row[] = {dialog.lbl[size_t(i)], dialog.cbInstSel[size_t(i)],
                            dialog.edChannel[size_t(i)]};
    if (GlobalRect(row[1]).bottom() > view.bottom()) continue;  // to be scrolled to
    ++rowsInView;
    for (const QWidget* control : row) {
      ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
      EXPECT_EQ(ShownRect(control), GlobalRect(control)) << control->objectName().toStdString();
    }
    {  // every instrument the list offers reads whole in it
      const QComboBox* list = dialog.cbInstSel[size_t(i)];
      QStyleOptionComboBox option;
      option.initFrom(list);
      option.editable = false;
      const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, list);
      int widest = 0;
      for (int k = 0; k < list->count(); ++k)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(k)));
      EXPECT_LE(widest, field.width());
    }
    EXPECT_GE(ShownRect(row[0]).width(),
              row[0]->fontMetrics().horizontalAdvance(dialog.lbl[size_t(i)]->text()));
    EXPECT_GE(ShownRect(row[2]).width(),
              row[2]->fontMetrics().horizontalAdvance(dialog.edChannel[size_t(i)]->text()) + 8);
  }
  EXPECT_EQ(rowsInView, dialog.VisibleTracks());

  // A fill of more rows than the box holds while the dialog is open: the last row scrolls into
  // view whole.
  std::vector<instruments_test::Track> many;
  for (int t = 0; t < 20; ++t) many.push_back({t % 8, t});
  dialog.SetupInstList(instruments_test::Options(many));
  QApplication::processEvents();
  QScrollBar* bar = dialog.ScrollBox1->verticalScrollBar();
  bar->setValue(bar->maximum());  // as far down as the user can drag it
  QApplication::processEvents();
  for (const QWidget* control : {static_cast<const QWidget*>(dialog.lbl[19]),
                                 static_cast<const QWidget*>(dialog.cbInstSel[19]),
                                 static_cast<const QWidget*>(dialog.edChannel[19])}) {
    ASSERT_TRUE(control->isVisible());
    EXPECT_EQ(ShownRect(control), GlobalRect(control)) << control->objectName().toStdString();
  }

  dialog.hide();
  clefwarden::FormInstruments = nullptr;
}

}  // namespace

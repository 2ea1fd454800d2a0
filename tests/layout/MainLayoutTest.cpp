// The main window as a musician sees it on a real X server (Xvfb): every control inside its
// panel and clear of its neighbours in each style, clicks at the scaled places, and the hints.
// The screen size is given on the command line (--screen=1366x768); a picture of each style is
// written to the build folder for a person to look at.
#include <gtest/gtest.h>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "app/MainBlock.h"
#include "compose/TrackLists.h"
#include "compose/arrangement/SlotLed.h"
#include "grid/GridGeometry.h"
#include "grid/GridPanel.h"
#include "shell/DeviceAccess.h"
#include "shell/MainLayout.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/MainWindowOnScreen.h"
#include "tests/PrivateHome.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/ImageList.h"
#include "ui/Led.h"
#include "ui/ScaledLayout.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

QSize g_screen(1920, 1080);

const QStringList kStyles = {"Default",   "LightGray", "CopperDark",
                             "NightDark", "Turquoise", "Coral"};

// The controls a person can see: named widgets of ours, not the inner parts of Qt's controls.
bool IsControl(const QWidget* w) {
  const QString name = w->objectName();
  return !name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) && w->isVisible();
}

// Inner parts that Qt's compound controls own; their layout is Qt's business.
bool InsideCompound(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QTextBrowser*>(p))
      return true;
  return false;
}

// Siblings that are meant to lie over one another.
bool MayOverlap(const QWidget* a, const QWidget* b) {
  auto isKey = [](const QWidget* w) { return w->objectName().startsWith(QStringLiteral("Key")); };
  if (isKey(a) && isKey(b)) return true;  // the black keys lie over the white ones
  // The hide buttons, the step lights and the two button rows lie on the grid's own strips for
  // them, and the track control bars on the room the grid leaves under their rows.
  auto onGrid = [](const QWidget* w) {
    const QString name = w->objectName();
    const bool bar =
        name.startsWith(QStringLiteral("PanelTr")) && name.endsWith(QStringLiteral("Btns"));
    return bar || w->objectName().startsWith(QStringLiteral("BtnHide")) ||
           w->objectName() == QStringLiteral("StepLights") ||
           w->objectName() == QStringLiteral("Panel1_4Btns") ||
           w->objectName() == QStringLiteral("Panel5_12Btns");
  };
  auto isGrid = [](const QWidget* w) { return w->objectName() == QStringLiteral("GridPanel"); };
  return (onGrid(a) && isGrid(b)) || (isGrid(a) && onGrid(b));
}

class MainLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (devices::PlaybackNames().isEmpty()) return;
    dialogs = std::make_unique<ui::ScriptedDialogService>();
    test_support::ShowMainWindowOnScreen(*dialogs, g_screen);
    started = test_support::SpinUntil([] {
      return FormMain->SpBtnPlay->isEnabled() && FormMain->ScaledView->viewport()->size() ==
                                                     test_support::OpenedMainWindowRect().size();
    });
  }
  static void TearDownTestSuite() { dialogs.reset(); }
  void SetUp() override {
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
    ASSERT_TRUE(started);
  }

  // Clicks a point of `control` (its centre when none is given) where it shows on the screen.
  static void ClickScaled(QWidget* control, QPoint at = {}) {
    if (at.isNull()) at = control->rect().center();
    const QPoint design = control->mapTo(FormMain->ScaledLayout1, at);
    const QPoint onView = FormMain->ScaledView->MapFromDesign(QPointF(design) + QPointF(0.5, 0.5));
    QTest::mouseClick(FormMain->ScaledView->viewport(), Qt::LeftButton, {}, onView);
    QCoreApplication::processEvents();
  }

  static inline std::unique_ptr<ui::ScriptedDialogService> dialogs;
  static inline bool started = false;
};

// The window opens as large as the screen holds it at the design's proportions, centred, with
// no band around the content; resized by the user, the content follows at its proportions.
TEST_F(MainLayout, TheWindowOpensAsLargeAsTheScreenHoldsItCentred) {
  struct Opened {
    QSize screen;
    QRect window;
  };
  const Opened rows[] = {{{1366, 768}, {43, 0, 1280, 768}}, {{1920, 1080}, {60, 0, 1800, 1080}}};
  const Opened* row = nullptr;
  for (const Opened& r : rows)
    if (r.screen == g_screen) row = &r;
  ASSERT_NE(row, nullptr) << "a screen of " << g_screen.width() << "x" << g_screen.height();
  EXPECT_EQ(FormMain->geometry(), row->window);
  EXPECT_FALSE(FormMain->windowState() & Qt::WindowMaximized);
  const double scale = FormMain->ScaledView->Scale();
  EXPECT_DOUBLE_EQ(scale, std::min(g_screen.width() / 1100.0, g_screen.height() / 660.0));
  EXPECT_GE(scale, 1.0);
  EXPECT_EQ(FormMain->ScaledLayout1->size(), QSize(1100, 660));
  // The content fills the window: its corners are the window's.
  EXPECT_EQ(FormMain->ScaledView->MapFromDesign(QPointF(0, 0)), QPoint(0, 0));
  const QPoint corner = FormMain->ScaledView->MapFromDesign(QPointF(1100, 660));
  EXPECT_NEAR(corner.x(), row->window.width(), 1);
  EXPECT_NEAR(corner.y(), row->window.height(), 1);

  // A window the user makes lower and wider shows the content whole, centred between bands.
  const QRect opened = FormMain->geometry();
  FormMain->setGeometry(QRect(QPoint(10, 20), QSize(1200, 500)));
  ASSERT_TRUE(test_support::SpinUntil(
      [] { return FormMain->ScaledView->viewport()->size() == QSize(1200, 500); }));
  EXPECT_DOUBLE_EQ(FormMain->ScaledView->Scale(), 500 / 660.0);
  const QPoint left = FormMain->ScaledView->MapFromDesign(QPointF(0, 0));
  EXPECT_NEAR(left.x(), (1200 - 1100 * 500 / 660.0) / 2, 1);
  EXPECT_EQ(left.y(), 0);
  FormMain->setGeometry(opened);
  EXPECT_TRUE(test_support::SpinUntil(
      [opened] { return FormMain->ScaledView->viewport()->size() == opened.size(); }));
}

// Every visible control lies inside its parent and clear of its visible siblings, in each style.
TEST_F(MainLayout, EveryControlLiesInsideItsPanelAndClearOfItsNeighbours) {
  const QString pictures = QStringLiteral(ZT_LAYOUT_PICTURES);
  QDir().mkpath(pictures);
  // With every track's control bar open, so their controls are checked too.
  auto toggleBars = [] {
    for (int t = 1; t <= 12; ++t) {
      FormMain->VertScrollBox1->ensureWidgetVisible(FormMain->BtnHide[t]);
      ClickScaled(FormMain->BtnHide[t]);
    }
    FormMain->VertScrollBox1->ensureVisible(0, 0);
  };
  toggleBars();
  for (int t = 1; t <= 12; ++t) ASSERT_TRUE(FormMain->PanelTrBtns[t]->isVisible()) << t;
  for (int style = 0; style < kStyles.size(); ++style) {
    SCOPED_TRACE(kStyles[style].toStdString());
    FormMain->CBoxStyle->SetItemIndex(style);
    QCoreApplication::processEvents();
    const QList<QWidget*> all = FormMain->ScaledLayout1->findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* w : all) {
      if (!IsControl(w) || InsideCompound(w)) continue;
      QWidget* parent = w->parentWidget();
      if (!parent || qobject_cast<QScrollArea*>(parent->parentWidget())) continue;
      ++checked;
      // The keys keep their fixed places: the last white key reaches one unit past the panel.
      const QRect inside = w->objectName() == QStringLiteral("Key96")
                               ? parent->rect().adjusted(0, 0, 1, 0)
                               : parent->rect();
      EXPECT_TRUE(inside.contains(w->geometry()))
          << w->objectName().toStdString() << " " << w->geometry().x() << "," << w->geometry().y()
          << " " << w->width() << "x" << w->height() << " outside "
          << parent->objectName().toStdString() << " " << parent->width() << "x"
          << parent->height();
      for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other <= w || !IsControl(other) || other->isWindow() || MayOverlap(w, other)) continue;
        EXPECT_FALSE(w->geometry().intersects(other->geometry()))
            << w->objectName().toStdString() << " overlaps " << other->objectName().toStdString()
            << " in " << parent->objectName().toStdString();
      }
    }
    EXPECT_GT(checked, 200);
    // Texts that are easily cut at the ends of crowded rows show whole: the clock and the tempo
    // at their size hints, the mode buttons with picture, gap and caption inside their borders.
    for (const QWidget* w :
         {static_cast<QWidget*>(FormMain->LblTime), static_cast<QWidget*>(FormMain->UpDownBPM)})
      EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
    for (const ui::TSpeedButton* b :
         {FormMain->BtnChSelect, FormMain->BtnVelocity, FormMain->BtnNotesOff})
      EXPECT_GE(b->width(),
                2 + b->iconSize().width() + 4 + b->fontMetrics().horizontalAdvance(b->text()) + 2)
          << b->objectName().toStdString();
    FormMain->grab().save(QDir(pictures).filePath(QStringLiteral("%1-%2x%3.png")
                                                      .arg(kStyles[style])
                                                      .arg(g_screen.width())
                                                      .arg(g_screen.height())));
  }
  FormMain->CBoxStyle->SetItemIndex(0);
  toggleBars();
}

TEST_F(MainLayout, ClicksAtTheScaledPlacesReachCellSlotLightAndPlay) {
  // A cell of track 5: its click turns it on.
  const int cell = 1408;
  ASSERT_EQ(FormMain->Song.Cells.Color(cell), song::kCadetBlue);
  ClickScaled(FormMain->GridPanel, grid::CellRect(cell).center());
  EXPECT_NE(FormMain->Song.Cells.Color(cell), song::kCadetBlue);
  ClickScaled(FormMain->GridPanel, grid::CellRect(cell).center());
  // The slot light of slot 7 selects it.
  ClickScaled(FormMain->SlotLeds[7]);
  EXPECT_EQ(FormMain->SelSlot, 6);
  // Play starts the song; Stop ends it.
  ClickScaled(FormMain->SpBtnPlay);
  EXPECT_TRUE(FormMain->IsPlaying());
  ClickScaled(FormMain->SpBtnStop);
  EXPECT_TRUE(test_support::SpinUntil([] { return !FormMain->IsPlaying(); }));
}

TEST_F(MainLayout, HintsAreTheControlsToolTips) {
  struct Row {
    QWidget* control;
    const char* hint;
  };
  const Row rows[] = {
      {FormMain->BtnHide[1], "View/Hide track 1 control"},
      {FormMain->BtnHide[12], "View/Hide track 12 control"},
      {FormMain->SpBtnSeqLyrics, "View/Hide text editor"},
      {FormMain->BtnHome, "View/Hide home website"},
      {FormMain->BtnChSelect, "External midi channel select"},
      {FormMain->BtnVelocity, "External midi key velocity"},
      {FormMain->BtnProp, "View audio properties"},
      {FormMain->BtnNotesOff, "Notes Off"},
      {FormMain->SpBtnTrack[1], "Show track 1 notes"},
      {FormMain->BtnCh10, "Select percussion (Ch 10)"},
  };
  for (const Row& r : rows) {
    ASSERT_NE(r.control, nullptr) << r.hint;
    EXPECT_EQ(r.control->toolTip(), QString::fromUtf8(r.hint));
  }
}

// A button shows the picture of its image index, and a caption only where it has one.
QImage Picture(const QIcon& icon) {
  return icon.pixmap(QSize(24, 24)).toImage();
}

TEST_F(MainLayout, ButtonsShowTheirPicturesAndOnlyTheirOwnCaptions) {
  struct Row {
    ui::TSpeedButton* button;
    int image;
    const char* text;
  };
  const Row rows[] = {
      {FormMain->SpBtnPlay, ui::kImagePlay, ""},
      {FormMain->SpBtnPause, ui::kImagePause, ""},
      {FormMain->SpBtnStop, ui::kImageStop, ""},
      {FormMain->SpBtnRec, ui::kImageRecord, "      Rec"},
      {FormMain->SpBtnChord[1], 14, ""},
      {FormMain->SpBtnChord[3], 13, ""},
      {FormMain->SpBtnSeqLyrics, 37, "Lyrics"},
      {FormMain->BtnHome, 27, "Home"},
      {FormMain->BtnProp, 39, "Properties"},
      {FormMain->SpBtnCopy, 33, "Copy"},
      {FormMain->SpBtnLength, 32, "Repeat"},
      {FormMain->SpBtnMute[1], 11, ""},
      {FormMain->SpBtnSolo[12], 10, ""},
      {FormMain->SpBtnDiv[5], 7, ""},
      {FormMain->SpBtnReset[2], 15, "Reset"},
      {FormMain->SpBtnKeyBrd[4], 17, "AddNote"},
      {FormMain->SpBtnRandom[8], 21, ""},
      {FormMain->SpBtnTrack[1], 34, "Track 1"},
      {FormMain->BtnCh10, 33, "Percussion"},
      {FormMain->BtnNotesOff, 34, "NotesOn"},
  };
  for (const Row& r : rows) {
    ASSERT_NE(r.button, nullptr) << r.image;
    SCOPED_TRACE(r.button->objectName().toStdString());
    EXPECT_EQ(r.button->ImageIndex, r.image);
    EXPECT_EQ(Picture(r.button->icon()), Picture(ui::ListImage(r.image)));
    EXPECT_EQ(r.button->text(), QString::fromLatin1(r.text));
  }
}

TEST_F(MainLayout, ClicksChangeThePicturesOfPageAndChordButtons) {
  ClickScaled(FormMain->SpBtnSeqLyrics);
  EXPECT_EQ(Picture(FormMain->SpBtnSeqLyrics->icon()), Picture(ui::ListImage(29)));
  EXPECT_EQ(FormMain->SpBtnSeqLyrics->text(), QStringLiteral("Sequencer"));
  ClickScaled(FormMain->SpBtnSeqLyrics);
  EXPECT_EQ(Picture(FormMain->SpBtnSeqLyrics->icon()), Picture(ui::ListImage(37)));
  // The chord button lies on track 1's control bar, which its hide button opens.
  ClickScaled(FormMain->BtnHide[1]);
  ASSERT_TRUE(FormMain->SpBtnChord[1]->isVisible());
  FormMain->VertScrollBox1->ensureWidgetVisible(FormMain->SpBtnChord[1]);  // the page scrolls
  for (int image : {13, 18, 14}) {
    ClickScaled(FormMain->SpBtnChord[1]);
    EXPECT_EQ(Picture(FormMain->SpBtnChord[1]->icon()), Picture(ui::ListImage(image))) << image;
  }
  ClickScaled(FormMain->BtnHide[1]);
  EXPECT_FALSE(FormMain->SpBtnChord[1]->isVisible());
}

TEST_F(MainLayout, TrackRowsNameTheirSoundsAndFollowAChange) {
  const std::pair<int, const char*> rows[] = {{1, "1: Bright Acoustic Piano"},
                                              {4, "4: Electric Bass (finger)"},
                                              {5, "5: Closed Hi-Hat"},
                                              {12, "12: Crash Cymbal 1"}};
  for (auto [t, name] : rows) EXPECT_EQ(FormMain->GridPanel->BoxLabel(t, 1), name) << t;
  // A new percussion sound chosen on the track's control bar renames the row.
  ClickScaled(FormMain->BtnHide[5]);
  ui::TComboBox* drum = FormMain->CBoxDrum[5];
  ASSERT_TRUE(drum->isVisible());
  drum->setFocus();
  QTest::keyClick(drum, Qt::Key_Down);
  EXPECT_EQ(FormMain->GridPanel->BoxLabel(5, 1), main_layout::TrackRowName(5, drum->currentText()));
  EXPECT_NE(FormMain->GridPanel->BoxLabel(5, 1), QStringLiteral("5: Closed Hi-Hat"));
  // And so does one a project brings.
  FormMain->CBoxInstrTr[2]->SetItemIndex(0);
  EXPECT_EQ(FormMain->GridPanel->BoxLabel(2, 1),
            main_layout::TrackRowName(2, FormMain->CBoxInstrTr[2]->currentText()));
  ClickScaled(FormMain->BtnHide[5]);

  // Every sound's name fits the label strip, in the grid's label font.
  const QFontMetrics metrics(FormMain->GridPanel->LabelFont());
  const int room = grid::BoxLabelRect(1, 1).width();
  for (const QString& item : compose::InstrumentItems())
    EXPECT_LE(metrics.horizontalAdvance(main_layout::TrackRowName(4, item)), room)
        << item.toStdString();
  for (const QString& item : compose::PercussionItems())
    EXPECT_LE(metrics.horizontalAdvance(main_layout::TrackRowName(12, item)), room)
        << item.toStdString();
}

TEST(MainLayoutNames, ARowNamesTheSoundWithoutItsNumber) {
  EXPECT_EQ(main_layout::TrackRowName(2, QStringLiteral("25 Acoustic Guitar (steel)")),
            QStringLiteral("2: Acoustic Guitar (steel)"));
  EXPECT_EQ(main_layout::TrackRowName(12, QStringLiteral("49 Crash Cymbal 1")),
            QStringLiteral("12: Crash Cymbal 1"));
  EXPECT_EQ(main_layout::TrackRowName(3, QStringLiteral("Plain")), QStringLiteral("3: Plain"));
}

// No list or number box on the window does nothing: each one shown has its change handler, or
// is read by the command it belongs to (the time signature by the export); the channel and
// program that channel set-up keeps are not shown.
TEST_F(MainLayout, EveryListAndNumberBoxShownAnswersItsChange) {
  for (int t = 1; t <= 12; ++t) ClickScaled(FormMain->BtnHide[t]);
  QCoreApplication::processEvents();
  QStringList idle;
  for (auto* box : FormMain->ScaledLayout1->findChildren<ui::TComboBox*>())
    if (box->isVisible() && !box->OnChange && box != FormMain->CBoxTimeSign)
      idle << box->objectName();
  for (auto* box : FormMain->ScaledLayout1->findChildren<ui::TSpinBox*>())
    if (box->isVisible() && !box->OnChange) idle << box->objectName();
  EXPECT_EQ(idle.join(u' ').toStdString(), "");
  EXPECT_FALSE(FormMain->SpinBoxCh->isVisible());
  EXPECT_FALSE(FormMain->CBoxMInstr->isVisible());
  for (int t = 1; t <= 12; ++t) ClickScaled(FormMain->BtnHide[t]);
}

// Each group of controls opens with its caption, just left of its first control.
TEST_F(MainLayout, GroupsAndSlidersCarryTheirCaptions) {
  ClickScaled(FormMain->BtnHide[3]);
  QCoreApplication::processEvents();
  struct Row {
    const char* caption;
    const char* text;
    QWidget* first;
  };
  const Row rows[] = {
      {"LblMixA", "A", FormMain->SpBtnMuteA},
      {"LblMix1", "1", FormMain->SpBtnMute[1]},
      {"LblMix12", "12", FormMain->SpBtnMute[12]},
      {"LblGroupTempo", "BPM", FormMain->UpDownBPM},
      {"LblGroupEQ", "EQ", FormMain->TrackBar[1]},
      {"LblGroupAudio", "Audio", FormMain->SpBtnOpenA},
      {"LblGroupWave9", "Tr 9", FormMain->SpBtnOpenWave[9]},
      {"LblGroupWave10", "Tr 10", FormMain->SpBtnOpenWave[10]},
      {"LblGroupEffect", "Effect", FormMain->SpBtnOpenVST},
      {"LblGroupRec", "Rec", FormMain->TrackBarRecVol},
      {"LblVol3", "Vol", FormMain->TrackBarVol[3]},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption);
    auto* caption = FormMain->ScaledLayout1->findChild<QLabel*>(QLatin1String(r.caption));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_TRUE(r.first->isVisible());
    EXPECT_EQ(caption->text(), QLatin1String(r.text));
    EXPECT_GE(caption->width(), caption->sizeHint().width());
    const QRect at(caption->mapTo(FormMain->ScaledLayout1, QPoint()), caption->size());
    const QRect next(r.first->mapTo(FormMain->ScaledLayout1, QPoint()), r.first->size());
    EXPECT_LE(at.right(), next.left());
    EXPECT_LT(next.left() - at.right(), 16);
    EXPECT_TRUE(at.top() < next.bottom() && next.top() < at.bottom());  // on the same line
  }
  // The track volume slider lies on its own track's control bar.
  EXPECT_TRUE(FormMain->PanelTrBtns[3]->isAncestorOf(FormMain->TrackBarVol[3]));
  ClickScaled(FormMain->BtnHide[3]);
}

}  // namespace

// Starts a private X server of the size asked for (--screen=WxH), then the tests on it.
int main(int argc, char** argv) {
  test_support::PrivateXServer server;
  if (!test_support::UseScreenOfArguments(argc, argv, server)) return 1;
  if (test_support::CurrentScreen().real) g_screen = test_support::CurrentScreen().size;
  QTemporaryDir home;
  test_support::UsePrivateHome(home);
  int result = 0;
  {
    ui::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}

// The main window as a musician uses it: real keys on the window and real clicks through the
// scaled view at the places where the controls show. One key press is one action, also when
// the action shows a dialog or the loading box; a key that a list or a box takes is no
// shortcut; the project's name, the slot numbers and the track control bars answer where the
// user sees them.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <map>
#include <memory>
#include <utility>

#include "app/MainBlock.h"
#include "clipboard/BoxClip.h"
#include "compose/arrangement/SlotLed.h"
#include "grid/GridGeometry.h"
#include "grid/GridPanel.h"
#include "platform/core/Processes.h"
#include "project/format/ProjectFiles.h"
#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "shell/DeviceAccess.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/FileBytes.h"
#include "tests/MainWindowOnScreen.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"
#include "ui/ComboBox.h"
#include "ui/ImageList.h"
#include "ui/ScaledLayout.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"

namespace {

using test_support::SpinUntil;

class WindowUse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (devices::PlaybackNames().isEmpty()) return;
    dialogs = std::make_unique<ui::ScriptedDialogService>();
    const QSize screen = test_support::CurrentScreen().size;
    test_support::ShowMainWindowOnScreen(*dialogs, screen);
    FormMain->activateWindow();
    started = test_support::MainWindowStarted();
  }
  static void TearDownTestSuite() { dialogs.reset(); }
  void SetUp() override {
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
    ASSERT_TRUE(started);
    // A key held down counts as released when the window loses the focus: on a real display
    // the window's activation comes from the X server some time after it was asked for.
    FormMain->activateWindow();
    ASSERT_TRUE(SpinUntil([] { return QApplication::activeWindow() == FormMain; }));
    dialogs->whileShown = nullptr;
    dialogs->messages.clear();
    dialogs->fileDialogs.clear();
    // The user works in the window: the view holds the focus, a control inside it too.
    FormMain->ScaledView->setFocus();
    FormMain->CBoxStyle->setFocus();
  }
  void TearDown() override {
    if (FormMain && FormMain->IsPlaying()) ClickScaled(FormMain->SpBtnStop);
    SettleWrites();
  }

  // Where a point of `control` shows in the view's viewport.
  static QPoint OnView(const QWidget* control, QPoint at) {
    const QPoint design = control->mapTo(FormMain->ScaledLayout1, at);
    return FormMain->ScaledView->MapFromDesign(QPointF(design) + QPointF(0.5, 0.5));
  }
  static QRect OnView(const QWidget* control) {
    const QPoint design = control->mapTo(FormMain->ScaledLayout1, QPoint());
    const QRectF r(QPointF(design), QSizeF(control->size()));
    const QPoint a = FormMain->ScaledView->MapFromDesign(r.topLeft());
    const QPoint b = FormMain->ScaledView->MapFromDesign(r.bottomRight());
    return QRect(a, b - QPoint(1, 1));
  }
  // A click of the mouse at a point of `control` (its centre) where it shows on the screen.
  static void ClickScaled(QWidget* control, QPoint at = {}) {
    if (at.isNull()) at = control->rect().center();
    QTest::mouseClick(FormMain->ScaledView->viewport(), Qt::LeftButton, {}, OnView(control, at));
    QCoreApplication::processEvents();
  }
  // Keys as the window system delivers them: to the window, which hands them to the control
  // in focus (or to the open list).
  static void KeyPress(Qt::Key key) { QTest::keyPress(FormMain->windowHandle(), key); }
  static void KeyRelease(Qt::Key key) { QTest::keyRelease(FormMain->windowHandle(), key); }
  static void KeyClick(Qt::Key key) {
    KeyPress(key);
    KeyRelease(key);
    QCoreApplication::processEvents();
  }
  // The pause of a user between two actions: shorter than an edit's debounce, so a key pressed
  // after a click comes while the click's undo step is still to be written.
  static constexpr int kUserPauseMs = 150;
  // A key clicked on the window at a user's pace, and the wait for the load or save it started.
  static void UndoKey(Qt::Key key) {
    QTest::qWait(kUserPauseMs);
    KeyClick(key);
    ASSERT_TRUE(SpinUntil([] {
      return !FormMain->WillOpenProj && !FormMain->ClosingProj && !FormMain->LoadUndoProj;
    }));
    SettleWrites();
  }
  static void SettleWrites() {
    if (!FormMain) return;
    FormMain->WaitForProjectWrites();
    SpinUntil([] { return !FormMain->ProjectSaveRunning(); });
    QCoreApplication::processEvents();
  }
  // The key comes up while the first dialog the key opened is showing, as a user's key does.
  static void ReleaseWhileTheFirstDialogShows(Qt::Key key) {
    auto released = std::make_shared<bool>(false);
    dialogs->whileShown = [key, released] {
      if (*released) return;
      *released = true;
      KeyRelease(key);
      QCoreApplication::processEvents();
    };
  }

  // A new untitled song, as the project's Close button leaves it (No to its question), that
  // then gets one note as a musician enters it: a click on a cell of track 1 makes it wait for
  // its note, which a key of the on-screen keyboard gives it once that click has settled.
  static void EnterANoteIntoANewSong(int cell) {
    if (FormMain->ProjChange) dialogs->QueueClick(QStringLiteral("SpBtnNo"));
    ClickScaled(FormMain->SpBtnCloseProj);
    ASSERT_TRUE(SpinUntil([] {
      return !FormMain->WillCloseProj && !FormMain->ClosingProj && FormMain->sProjName.isEmpty();
    }));
    SettleWrites();
    ASSERT_FALSE(FormMain->ProjChange);
    const int snapshots = FormMain->iUndoNrMax;
    FormMain->VertScrollBox1->ensureVisible(0, 0);
    ClickScaled(FormMain->GridPanel, FormMain->GridPanel->CellArea(cell).center());
    ASSERT_EQ(FormMain->Song.Cells.Color(cell), song::kYellow);
    ASSERT_TRUE(SpinUntil([&] { return FormMain->iUndoNrMax > snapshots; }));
    ClickScaled(FormMain->Keys[60]);
    ASSERT_EQ(FormMain->Song.Cells.Color(cell), song::kLime);
    ASSERT_EQ(FormMain->Song.Cells.NoteNumber(cell), 60);
    dialogs->modalTexts.clear();
  }
  static bool Running() { return !platform::OwnProcessEnding(); }

  static inline std::unique_ptr<ui::ScriptedDialogService> dialogs;
  static inline bool started = false;
  QTemporaryDir folder;
};

const QString kUntitledQuestion =
    QStringLiteral("Do you want to save changes to project untitled?");

// Function keys whose command shows a dialog act once for one press, though the key comes up
// while the dialog shows.
TEST_F(WindowUse, AFunctionKeyActsOnceWhenItsCommandShowsADialog) {
  struct Case {
    Qt::Key key;
    const char* message;
  };
  // The history holds no step before the first or after the last snapshot.
  FormMain->WaitForProjectWrites();
  ASSERT_EQ(FormMain->iUndoNr, FormMain->iUndoNrMax);
  const int current = FormMain->iUndoNr;
  const Case cases[] = {{Qt::Key_F11, "Unable to redo."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dialogs->messages.clear();
    ReleaseWhileTheFirstDialogShows(c.key);
    KeyPress(c.key);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->messages, QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(FormMain->iUndoNr, current);
  }

  // F9 on a song without a name asks for one once and saves it there.
  ASSERT_TRUE(FormMain->sProjName.isEmpty());
  const QString path = QDir(folder.path()).filePath(QStringLiteral("Named.ztl"));
  dialogs->QueueFile(path);
  ReleaseWhileTheFirstDialogShows(Qt::Key_F9);
  KeyPress(Qt::Key_F9);
  SettleWrites();
  ASSERT_EQ(dialogs->fileDialogs.size(), 1);
  EXPECT_EQ(dialogs->fileDialogs.first().title, QStringLiteral("Save project as"));
  EXPECT_EQ(dialogs->unscripted, 0);
  EXPECT_TRUE(QFileInfo(path).isFile());
  EXPECT_EQ(FormMain->sProjName, path);
}

// F10 takes the song back one snapshot, with the loading box shown while the key comes up.
TEST_F(WindowUse, UndoByKeyGoesBackOneSnapshotThroughTheLoadingBox) {
  // Three edits by clicks on cells of track 1, each with its snapshot.
  const int first = FormMain->iUndoNrMax;
  for (int step = 1; step <= 3; ++step) {
    const int n = song::MainCellNr(1, 2, step);
    ClickScaled(FormMain->GridPanel, FormMain->GridPanel->CellArea(n).center());
    ASSERT_TRUE(SpinUntil([&] { return FormMain->iUndoNrMax == first + step; })) << step;
    SettleWrites();
  }
  ASSERT_EQ(FormMain->iUndoNr, first + 3);
  const uint32_t before = FormMain->Song.Cells.Color(song::MainCellNr(1, 2, 2));

  // The key comes up while the loading box is showing.
  struct BoxWatch : QObject {
    int shown = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show && ++shown == 1) {
        KeyRelease(Qt::Key_F10);
        QCoreApplication::processEvents();
      }
      return false;
    }
  } watch;
  FormStart->installEventFilter(&watch);
  KeyPress(Qt::Key_F10);
  ASSERT_TRUE(SpinUntil([] { return !FormMain->WillOpenProj && !FormMain->ClosingProj; }));
  SettleWrites();
  FormStart->removeEventFilter(&watch);
  EXPECT_GE(watch.shown, 1);
  EXPECT_EQ(FormMain->iUndoNr, first + 2);
  EXPECT_EQ(FormMain->Song.Cells.Color(song::MainCellNr(1, 2, 3)), song::kCadetBlue);
  EXPECT_EQ(FormMain->Song.Cells.Color(song::MainCellNr(1, 2, 2)), before);
  EXPECT_TRUE(dialogs->messages.isEmpty());
}

// Return that chooses an item of an open list, or ends the typing in a number box, leaves the
// song stopped; Return on the window itself plays.
TEST_F(WindowUse, ReturnThatAListOrABoxTakesIsNoShortcut) {
  ui::TComboBox* style = FormMain->CBoxStyle;
  style->SetItemIndex(1);
  // The list opens by a click on the screen; offscreen, where the scene shows no list for a
  // click, by its key in the box (again, if the end of a slow start-up took the focus away).
  if (test_support::CurrentScreen().real) {
    ClickScaled(style);
    ASSERT_TRUE(SpinUntil([style] { return style->view()->isVisible(); }));
  } else {
    ASSERT_TRUE(SpinUntil([style] {
      if (style->view()->isVisible()) return true;
      style->setFocus();
      KeyClick(Qt::Key_F4);
      return style->view()->isVisible();
    }));
  }
  KeyClick(Qt::Key_Up);
  KeyClick(Qt::Key_Return);
  ASSERT_TRUE(SpinUntil([style] { return !style->view()->isVisible(); }));
  EXPECT_EQ(style->ItemIndex(), 0);
  EXPECT_FALSE(FormMain->IsPlaying());
  EXPECT_FALSE(FormMain->SpBtnPlay->IsPressed());

  // The list took the mouse while it was open; the next click reaches the control under it.
  // The tempo box takes Return for its value.
  ClickScaled(FormMain->UpDownBPM);
  ASSERT_EQ(FormMain->ScaledLayout1->focusWidget(), FormMain->UpDownBPM);
  KeyClick(Qt::Key_Return);
  EXPECT_FALSE(FormMain->IsPlaying());

  // With the list closed, Return plays.
  style->setFocus();
  KeyClick(Qt::Key_Return);
  EXPECT_TRUE(FormMain->IsPlaying());
  ClickScaled(FormMain->SpBtnStop);
  EXPECT_TRUE(SpinUntil([] { return !FormMain->IsPlaying(); }));
}

// A click on the project's name asks for a name to save the song as.
TEST_F(WindowUse, AClickOnTheProjectsNameOpensSaveAs) {
  dialogs->QueueFile("");  // cancelled
  ClickScaled(FormMain->LblProj);
  ASSERT_EQ(dialogs->fileDialogs.size(), 1);
  EXPECT_EQ(dialogs->fileDialogs.first().title, QStringLiteral("Save project as"));
}

// How many columns of `image` inside `inner` hold ink: pixels far from the most common colour.
int InkColumns(const QImage& image, QRect inner) {
  std::map<QRgb, int> count;
  for (int y = inner.top(); y <= inner.bottom(); ++y)
    for (int x = inner.left(); x <= inner.right(); ++x) ++count[image.pixel(x, y)];
  QRgb background = 0;
  int most = 0;
  for (auto [colour, n] : count)
    if (n > most) std::tie(background, most) = std::tie(colour, n);
  const auto far = [background](QRgb c) {
    return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
               std::abs(qBlue(c) - qBlue(background)) >
           150;
  };
  int columns = 0;
  for (int x = inner.left(); x <= inner.right(); ++x) {
    bool ink = false;
    for (int y = inner.top(); y <= inner.bottom() && !ink; ++y) ink = far(image.pixel(x, y));
    columns += ink;
  }
  return columns;
}

// The numbers of the song row show whole on the screen, and a click on one selects its slot.
TEST_F(WindowUse, SlotNumbersShowWholeAndTakeTheClicksOfTheirLights) {
  const double scale = FormMain->ScaledView->Scale();
  const QImage view = FormMain->ScaledView->viewport()->grab().toImage();
  for (int k = 1; k <= 8; ++k) {
    QLineEdit* number = FormMain->SlotEdits[k];
    SCOPED_TRACE(k);
    ASSERT_EQ(number->text(), QString::number(k));
    // The whole digit's ink, at the size the view draws it, less a pixel for its edges.
    const QFontMetricsF metrics(number->font());
    const double digit = metrics.tightBoundingRect(number->text()).width() * scale;
    const int border = int(std::ceil(2 * scale));
    const QRect inner = OnView(number).adjusted(border, border, -border, -border);
    EXPECT_GE(InkColumns(view, inner), int(digit) - 2) << "digit " << digit;
  }
  for (int k : {7, 2}) {
    ClickScaled(FormMain->SlotEdits[k]);
    EXPECT_EQ(FormMain->SelSlot, k - 1);
    EXPECT_EQ(FormMain->SlotLeds[k]->Shown(), 70.0);
  }
  FormMain->DeselectSlots();
}

// How near a pixel of `image` is to `colour`: the sum of the differences of its channels.
int Distance(const QImage& image, QPoint at, QRgb colour) {
  const QRgb c = image.pixel(at);
  return std::abs(qRed(c) - qRed(colour)) + std::abs(qGreen(c) - qGreen(colour)) +
         std::abs(qBlue(c) - qBlue(colour));
}

// A box is copied and pasted by a click on its cells while Copy or Paste is pressed, or Ctrl or
// Insert held; the box copied last is outlined while copy mode lasts, the pointer over the grid
// shows the mode, and without a mode a click on a cell toggles it.
TEST_F(WindowUse, ACopyOrAPasteClickOnABoxsCellsTakesTheWholeBox) {
  TGridPanel* grid = FormMain->GridPanel;
  song::TNoteCells& cells = FormMain->Song.Cells;
  FormMain->VertScrollBox1->ensureVisible(0, 0);
  FormMain->ClearAllCells();
  FormMain->BoxClip = {};
  const auto clickCell = [grid](int n) { ClickScaled(grid, grid->CellArea(n).center()); };
  // The outline's right edge, halfway down the box, as the screen shows it.
  const auto outlineShows = [grid](int track, int box) {
    const QRect r = grid::BoxPanelRect(track, box).translated(0, grid->RowShift(track));
    const QPoint design =
        grid->mapTo(FormMain->ScaledLayout1, QPoint(r.right() - 1, r.center().y()));
    const QImage view = FormMain->ScaledView->viewport()->grab().toImage();
    const QPoint at = FormMain->ScaledView->MapFromDesign(QPointF(design) + QPointF(0.5, 0.5));
    return Distance(view, at, grid::kCopiedOutline) < 90;
  };
  // The pointer the screen shows over cell n, the mouse coming from elsewhere. The moves are
  // handed to the window as the window system hands them, at once: on a real display a move of
  // the X server's pointer (what QTest::mouseMove on a widget does) comes back as an event only
  // some time later.
  const auto pointerOver = [grid](int n) {
    QWidget* viewport = FormMain->ScaledView->viewport();
    const QPoint at = viewport->mapTo(FormMain, OnView(grid, grid->CellArea(n).center()));
    QTest::mouseMove(FormMain->windowHandle(), at + QPoint(0, 1));
    QTest::mouseMove(FormMain->windowHandle(), at);
    QCoreApplication::processEvents();
    return viewport->cursor();
  };
  const auto same = [](const QCursor& a, const QCursor& b) {
    return a.shape() == b.shape() && a.pixmap().toImage() == b.pixmap().toImage();
  };

  // Plain clicks on cells toggle them: a hit and an off-beat hit in track 6, box 2.
  const int hit = song::MainCellNr(6, 2, 1);
  const int offBeat = song::OffBeatCellNr(6, 2, 3);
  clickCell(hit);
  clickCell(offBeat);
  ASSERT_EQ(cells.Color(hit), song::kAqua);
  ASSERT_EQ(cells.Color(offBeat), song::kFuchsia);
  EXPECT_FALSE(outlineShows(6, 2));

  // Copy pressed: a click on the hit copies the box and leaves the hit as it was.
  ClickScaled(FormMain->SpBtnCopy);
  ASSERT_TRUE(FormMain->CopyBox);
  EXPECT_TRUE(same(pointerOver(hit), grid->CopyCursor()));
  clickCell(hit);
  EXPECT_EQ(cells.Color(hit), song::kAqua);
  EXPECT_EQ(FormMain->BoxClip.Kind, clipboard::TBoxKind::Tr5_8);
  EXPECT_EQ(FormMain->BoxClip.Clr[1], song::kAqua);
  EXPECT_EQ(FormMain->BoxClip.Clr_[3], song::kFuchsia);
  EXPECT_TRUE(outlineShows(6, 2));

  // Paste pressed, which ends copy mode and its outline: a click on an empty cell of track 8,
  // box 5 pastes both rows there.
  ClickScaled(FormMain->SpBtnPaste);
  ASSERT_FALSE(FormMain->CopyBox);
  EXPECT_FALSE(outlineShows(6, 2));
  const int target = song::MainCellNr(8, 5, 9);
  EXPECT_TRUE(same(pointerOver(target), grid->PasteCursor()));
  clickCell(target);
  for (int step = 1; step <= 16; ++step) {
    EXPECT_EQ(cells.Color(song::MainCellNr(8, 5, step)), cells.Color(song::MainCellNr(6, 2, step)))
        << step;
    EXPECT_EQ(cells.Color(song::OffBeatCellNr(8, 5, step)),
              cells.Color(song::OffBeatCellNr(6, 2, step)))
        << step;
  }
  EXPECT_EQ(cells.Color(target), song::kCadetBlue);  // pasted, not toggled
  ClickScaled(FormMain->SpBtnPaste);
  ASSERT_FALSE(FormMain->PasteBox);

  // Ctrl held: a click on a pending cell of track 1 copies that box, outlined until Ctrl comes
  // up.
  const int pending = song::MainCellNr(1, 3, 4);
  clickCell(pending);
  ASSERT_EQ(cells.Color(pending), song::kYellow);
  KeyPress(Qt::Key_Control);
  QCoreApplication::processEvents();
  clickCell(pending);
  EXPECT_EQ(cells.Color(pending), song::kYellow);
  EXPECT_EQ(FormMain->BoxClip.Kind, clipboard::TBoxKind::Tr1_4);
  EXPECT_TRUE(outlineShows(1, 3));
  KeyRelease(Qt::Key_Control);
  QCoreApplication::processEvents();
  EXPECT_FALSE(FormMain->CopyBox);
  EXPECT_FALSE(outlineShows(1, 3));

  // Without a mode, a click on a cell toggles it again, and the pointer over it is the hand.
  EXPECT_EQ(pointerOver(target).shape(), Qt::PointingHandCursor);
  clickCell(target);
  EXPECT_EQ(cells.Color(target), song::kAqua);
  FormMain->ClearAllCells();
  SettleWrites();
}

// A track's control bar opens under its own row and in view; the rows below move down and take
// their clicks where they now show.
TEST_F(WindowUse, ATracksControlBarOpensUnderItsRowAndInView) {
  QScrollArea* page = FormMain->VertScrollBox1;
  const QRect screen = FormMain->ScaledView->viewport()->rect();  // the whole window
  for (int t : {1, 4, 5, 12}) {
    SCOPED_TRACE(t);
    ui::TSpeedButton* hide = FormMain->BtnHide[t];
    QWidget* bar = FormMain->PanelTrBtns[t];
    ClickScaled(hide);
    ASSERT_TRUE(bar->isVisible());
    // Right under the track's cells row, the whole of it in the page's view and on the screen,
    // with each of its controls clear of the page's scroll bar.
    EXPECT_EQ(bar->y(), hide->geometry().bottom() + 1);
    const QRect inPage(bar->mapTo(page->viewport(), QPoint()), bar->size());
    EXPECT_TRUE(inPage.top() >= 0 && inPage.bottom() < page->viewport()->height())
        << inPage.y() << ".." << inPage.bottom() << " in " << page->viewport()->height();
    for (QWidget* control : bar->findChildren<QWidget*>()) {
      const bool operated =
          qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
          qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QAbstractSlider*>(control);
      if (!control->isVisible() || !operated || control->objectName().startsWith("qt_")) continue;
      const QRect at(control->mapTo(page->viewport(), QPoint()), control->size());
      EXPECT_TRUE(page->viewport()->rect().contains(at)) << control->objectName().toStdString();
    }
    EXPECT_TRUE(screen.contains(OnView(bar)));
    // What shows at the middle of the bar is the bar.
    const QPoint middle = bar->mapTo(FormMain->ScaledLayout1, bar->rect().center());
    QWidget* under = FormMain->ScaledLayout1->childAt(middle);
    EXPECT_TRUE(under == bar || bar->isAncestorOf(under))
        << (under ? under->objectName().toStdString() : "nothing");
    // The next row starts right under the bar, and a click on one of its cells toggles it.
    if (t < 12) {
      const QWidget* next = t == 4 ? FormMain->Panel5_12Btns : FormMain->BtnHide[t + 1];
      EXPECT_EQ(next->y(), bar->geometry().bottom() + 1);
      const int cell = song::MainCellNr(t + 1, 3, 5);
      const uint32_t colour = FormMain->Song.Cells.Color(cell);
      page->ensureVisible(20, FormMain->GridPanel->CellArea(cell).center().y());
      ClickScaled(FormMain->GridPanel, FormMain->GridPanel->CellArea(cell).center());
      EXPECT_NE(FormMain->Song.Cells.Color(cell), colour);
      FormMain->Song.Cells.SetColor(cell, colour);
    }
    // The track's first control on the bar takes a click where it shows.
    if (t == 1) {
      page->ensureWidgetVisible(hide);
      const QImage before = ui::ListImage(FormMain->SpBtnChord[1]->ImageIndex).pixmap(24).toImage();
      ClickScaled(FormMain->SpBtnChord[1]);
      EXPECT_NE(FormMain->SpBtnChord[1]->icon().pixmap(24).toImage(), before);
      for (int i = 0; i < 2; ++i) ClickScaled(FormMain->SpBtnChord[1]);  // back to its first look
    }
    page->ensureWidgetVisible(hide);
    ClickScaled(hide);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(hide->y(), grid::TrackRowTop(t));
    if (t < 12) {
      EXPECT_EQ(FormMain->BtnHide[t + 1]->y(), grid::TrackRowTop(t + 1));
    }
  }
  EXPECT_EQ(FormMain->GridPanel->height(), grid::kPanelHeight);
  EXPECT_EQ(FormMain->PanelSeq->height(), grid::kPanelHeight);
}

// A note entered into a new song is not ended without the question to save it: Cancel to the
// Close button or to Escape keeps the program running, as does a Yes whose Save As is cancelled.
TEST_F(WindowUse, ANoteEnteredIntoANewSongIsAskedAboutOnClose) {
  const int cell = song::MainCellNr(1, 1, 1);
  EnterANoteIntoANewSong(cell);
  dialogs->QueueClick(QStringLiteral("SpBtnCancel"));
  ClickScaled(FormMain->SpBtnClose);
  EXPECT_EQ(dialogs->modalTexts, QStringList{kUntitledQuestion});
  dialogs->QueueClick(QStringLiteral("SpBtnCancel"));
  KeyClick(Qt::Key_Escape);
  EXPECT_EQ(dialogs->modalTexts, QStringList(2, kUntitledQuestion));
  dialogs->QueueClick(QStringLiteral("SpBtnYes"));
  dialogs->QueueFile(QString());
  ClickScaled(FormMain->SpBtnClose);
  ASSERT_EQ(dialogs->modalTexts, QStringList(3, kUntitledQuestion));
  EXPECT_EQ(dialogs->fileDialogs.last().title, QStringLiteral("Save project as"));
  SettleWrites();
  EXPECT_TRUE(Running());
  EXPECT_FALSE(FormMain->WillCloseApp);
  EXPECT_EQ(FormMain->Song.Cells.Color(cell), song::kLime);
}

// An edit of a saved song that the close comes right after, before its undo step is written,
// is asked about all the same.
TEST_F(WindowUse, AnEditRightBeforeTheCloseIsAskedAbout) {
  EnterANoteIntoANewSong(song::MainCellNr(1, 1, 3));
  ASSERT_TRUE(SpinUntil([] { return !FormMain->TimerChanging->Enabled(); }));
  const QString path = folder.filePath(QStringLiteral("saved song.ztl"));
  dialogs->QueueFile(path);
  ClickScaled(FormMain->LblProj);  // Save As
  SettleWrites();
  ASSERT_EQ(FormMain->sProjName, path);
  ASSERT_FALSE(FormMain->ProjChange);
  ClickScaled(FormMain->BtnHide[1]);
  ClickScaled(FormMain->SpBtnChord[1]);  // the track's chord mode
  dialogs->QueueClick(QStringLiteral("SpBtnCancel"));
  ClickScaled(FormMain->SpBtnClose);
  const QString question = QStringLiteral("Do you want to save changes to project saved song.ztl?");
  EXPECT_EQ(dialogs->modalTexts, QStringList{question});
  EXPECT_TRUE(Running());
  // The same for the project's Close, after the song is saved again.
  ASSERT_TRUE(SpinUntil([] { return !FormMain->TimerChanging->Enabled(); }));
  ClickScaled(FormMain->SpBtnSaveProj);
  SettleWrites();
  ASSERT_FALSE(FormMain->ProjChange);
  ClickScaled(FormMain->SpBtnChord[1]);
  dialogs->QueueClick(QStringLiteral("SpBtnCancel"));
  ClickScaled(FormMain->SpBtnCloseProj);
  EXPECT_EQ(dialogs->modalTexts, QStringList(2, question));
  EXPECT_EQ(FormMain->sProjName, path);
  ClickScaled(FormMain->SpBtnChord[1]);  // back to its first setting
  ClickScaled(FormMain->BtnHide[1]);
}

// A drum cell shows its colour where the screen shows the cell.
bool CellShows(int n, QRgb colour) {
  TGridPanel* grid = FormMain->GridPanel;
  const QPoint design = grid->mapTo(FormMain->ScaledLayout1, grid->CellArea(n).center());
  const QPoint at = FormMain->ScaledView->MapFromDesign(QPointF(design) + QPointF(0.5, 0.5));
  const QImage view = FormMain->ScaledView->viewport()->grab().toImage();
  return view.rect().contains(at) && Distance(view, at, colour) < 90;
}

// The same click made again after an undo leaves a step whose song the step below it holds
// too: one F10 takes the click away, and each further press changes the grid or says that
// nothing is left.
TEST_F(WindowUse, EachUndoOrRedoKeyChangesWhatTheGridShows) {
  FormMain->VertScrollBox1->ensureVisible(0, 0);
  const int hit = song::MainCellNr(6, 1, 3);
  const auto click = [hit] {
    const int before = FormMain->iUndoNrMax;
    ClickScaled(FormMain->GridPanel, FormMain->GridPanel->CellArea(hit).center());
    ASSERT_TRUE(SpinUntil([&] { return FormMain->iUndoNrMax > before; }));
    SettleWrites();
  };
  click();
  ASSERT_EQ(FormMain->Song.Cells.Color(hit), song::kAqua);
  UndoKey(Qt::Key_F10);
  ASSERT_EQ(FormMain->Song.Cells.Color(hit), song::kCadetBlue);
  click();
  ASSERT_EQ(FormMain->Song.Cells.Color(hit), song::kAqua);
  struct Press {
    Qt::Key key;
    const char* message;  // shown instead of a load
    uint32_t colour;      // of the cell afterwards
  };
  const Press presses[] = {{Qt::Key_F10, nullptr, song::kCadetBlue},
                           {Qt::Key_F10, "Unable to undo.", song::kCadetBlue},
                           {Qt::Key_F11, nullptr, song::kAqua},
                           {Qt::Key_F11, "Unable to redo.", song::kAqua}};
  for (const Press& p : presses) {
    SCOPED_TRACE(p.message ? p.message : p.key == Qt::Key_F10 ? "undo" : "redo");
    dialogs->messages.clear();
    UndoKey(p.key);
    EXPECT_EQ(dialogs->messages, p.message ? QStringList{p.message} : QStringList());
    EXPECT_EQ(FormMain->Song.Cells.Color(hit), p.colour);
    EXPECT_TRUE(CellShows(hit, p.colour));
  }
}

// Right after an open, two hits clicked a moment apart: each F10 takes one of them away, also
// the one pressed before the second hit's undo step is written. The history begins with the
// song as opened, so the title never names a song that is not the project's, and F9 there
// writes the project and its lyrics as they were.
TEST_F(WindowUse, AfterAnOpenEachUndoTakesOneEditAwayAndTheHistoryStartsWithTheOpenedSong) {
  const QString path = folder.filePath(QStringLiteral("Opened.ztl"));
  const QString lyrics = folder.filePath(QStringLiteral("Opened.txt"));
  project::ProjectValue v;
  v.Song.Cells.SetColor(0, song::kLime);
  v.Song.Cells.SetNote(0, 60);
  v.lyricsFile = lyrics;
  ASSERT_TRUE(test_support::WriteAll(path, project::WriteProjectBytes(v)));
  ASSERT_TRUE(test_support::WriteAll(lyrics, "la la\r\nlu"));
  FormMain->VertScrollBox1->ensureVisible(0, 0);
  if (FormMain->ProjChange) dialogs->QueueClick(QStringLiteral("SpBtnNo"));
  dialogs->QueueFile(path);
  ClickScaled(FormMain->SpBtnOpenProj);
  ASSERT_TRUE(SpinUntil([&] { return FormMain->sProjName == path && !FormMain->WillOpenProj; }));
  SettleWrites();
  dialogs->modalTexts.clear();
  const QByteArray projectBytes = test_support::ReadAll(path);
  const QByteArray lyricsBytes = test_support::ReadAll(lyrics);

  const int a = song::MainCellNr(6, 1, 1), b = song::MainCellNr(6, 1, 5);
  QTest::qWait(kUserPauseMs);
  const int opened = FormMain->iUndoNrMax;
  ClickScaled(FormMain->GridPanel, FormMain->GridPanel->CellArea(a).center());
  ASSERT_TRUE(SpinUntil([&] { return FormMain->iUndoNrMax > opened; }));
  QTest::qWait(kUserPauseMs);
  ClickScaled(FormMain->GridPanel, FormMain->GridPanel->CellArea(b).center());
  ASSERT_EQ(FormMain->Song.Cells.Color(b), song::kAqua);

  struct Press {
    Qt::Key key;
    const char* message;
    bool a, b;  // the hits the grid shows afterwards
  };
  const Press presses[] = {
      {Qt::Key_F10, nullptr, true, false},
      {Qt::Key_F10, nullptr, false, false},
      {Qt::Key_F10, "Unable to undo.", false, false},
      {Qt::Key_F9, nullptr, false, false},
      {Qt::Key_F11, nullptr, true, false},
      {Qt::Key_F11, nullptr, true, true},
      {Qt::Key_F11, "Unable to redo.", true, true},
  };
  int step = 0;
  for (const Press& p : presses) {
    SCOPED_TRACE(++step);
    dialogs->messages.clear();
    if (p.key == Qt::Key_F9) {
      // What F9 writes is on disk afterwards, not what the open left there.
      ASSERT_TRUE(QFile::remove(path));
      ASSERT_TRUE(QFile::remove(lyrics));
    }
    UndoKey(p.key);
    EXPECT_EQ(dialogs->messages, p.message ? QStringList{p.message} : QStringList());
    for (const auto& [cell, shown] : {std::pair{a, p.a}, std::pair{b, p.b}}) {
      const uint32_t colour = shown ? song::kAqua : song::kCadetBlue;
      EXPECT_EQ(FormMain->Song.Cells.Color(cell), colour) << cell;
      EXPECT_TRUE(CellShows(cell, colour)) << cell;
    }
    EXPECT_EQ(FormMain->Song.Cells.Color(0), song::kLime);
    EXPECT_EQ(FormMain->LblProj->text(), QStringLiteral("Project : Opened.ztl"));
    EXPECT_EQ(FormMain->MemoATxt->toPlainText(), QStringLiteral("la la\nlu"));
  }
  // F9 at the start of the history wrote the project and its lyrics as they were opened.
  EXPECT_EQ(test_support::ReadAll(path), projectBytes);
  EXPECT_EQ(test_support::ReadAll(lyrics), lyricsBytes);
  EXPECT_EQ(dialogs->modalTexts, QStringList());
  EXPECT_EQ(dialogs->unscripted, 0);
}

// A tempo set with the tempo box's arrows is an edit, as a typed one is: the program's Close
// asks about it before its undo step settles, and Escape after it; the step holds the tempo.
TEST_F(WindowUse, TheTempoArrowsMakeAnEditThatCloseAsksAbout) {
  EnterANoteIntoANewSong(song::MainCellNr(1, 1, 4));
  ASSERT_TRUE(SpinUntil([] { return !FormMain->TimerChanging->Enabled(); }));
  const QString path = folder.filePath(QStringLiteral("tempo song.ztl"));
  dialogs->QueueFile(path);
  ClickScaled(FormMain->LblProj);  // Save As
  SettleWrites();
  ASSERT_EQ(FormMain->sProjName, path);
  ASSERT_FALSE(FormMain->ProjChange);
  const double tempo = FormMain->UpDownBPM->Value();
  const int steps = FormMain->iUndoNrMax;

  // Two clicks on the up arrow, where the screen shows it.
  ui::TSpinBox* box = FormMain->UpDownBPM;
  QStyleOptionSpinBox option;
  option.initFrom(box);
  option.subControls = QStyle::SC_All;
  option.frame = box->hasFrame();
  option.buttonSymbols = box->buttonSymbols();
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const QRect up =
      box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
  ASSERT_FALSE(up.isEmpty());
  ClickScaled(box, up.center());
  ClickScaled(box, up.center());
  ASSERT_EQ(box->Value(), tempo + 1.0);

  const QString question = QStringLiteral("Do you want to save changes to project tempo song.ztl?");
  dialogs->QueueClick(QStringLiteral("SpBtnCancel"));
  ClickScaled(FormMain->SpBtnClose);
  EXPECT_EQ(dialogs->modalTexts, QStringList{question});
  EXPECT_TRUE(Running());

  // The undo step, once the edit has settled, holds the new tempo.
  ASSERT_TRUE(SpinUntil([&] {
    return FormMain->iUndoNrMax > steps && !FormMain->TimerChanging->Enabled() &&
           !FormMain->ProjectSaveRunning();
  }));
  SettleWrites();
  QByteArray bytes;
  ASSERT_EQ(project::ReadProjectFile(FormMain->sUndoProjName, bytes, nullptr),
            project::FileRead::Ok);
  const project::ReadResult step = project::ReadProjectBytes(bytes);
  ASSERT_TRUE(step.ok) << step.error.toStdString();
  EXPECT_EQ(step.value.Song.Settings.tempo, tempo + 1.0);
  EXPECT_TRUE(FormMain->ProjChange);

  // Escape on the window, where the user has gone on working.
  FormMain->ScaledView->setFocus();
  FormMain->CBoxStyle->setFocus();
  dialogs->QueueClick(QStringLiteral("SpBtnCancel"));
  KeyClick(Qt::Key_Escape);
  EXPECT_EQ(dialogs->modalTexts, QStringList(2, question));
  EXPECT_TRUE(Running());
}

// Runs last, since the program ends: Yes saves the new song under the name given, and only
// then does the program end.
TEST_F(WindowUse, YesToTheCloseQuestionSavesTheEnteredNoteBeforeTheProgramEnds) {
  const int cell = song::MainCellNr(1, 1, 2);
  EnterANoteIntoANewSong(cell);
  const QString path = folder.filePath(QStringLiteral("first song.ztl"));
  dialogs->QueueClick(QStringLiteral("SpBtnYes"));
  dialogs->QueueFile(path);
  KeyClick(Qt::Key_Escape);
  EXPECT_EQ(dialogs->modalTexts, QStringList{kUntitledQuestion});
  ASSERT_TRUE(SpinUntil([] { return !Running(); }));
  QByteArray bytes;
  ASSERT_EQ(project::ReadProjectFile(path, bytes, nullptr), project::FileRead::Ok);
  const project::ReadResult saved = project::ReadProjectBytes(bytes);
  ASSERT_TRUE(saved.ok) << saved.error.toStdString();
  EXPECT_EQ(saved.value.Song.Cells.Color(cell), song::kLime);
  EXPECT_EQ(saved.value.Song.Cells.NoteNumber(cell), 60);
}

}  // namespace

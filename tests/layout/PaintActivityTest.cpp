// What the shown main window paints: nothing at all once an export is over, and only the area
// of a control that changed. The window's every pixel is drawn by the scaled view's viewport,
// so its paint events are what the window paints.
// Qt's own hook for the pixmap cache's periodic trim, before anything includes the cache.
#define Q_TEST_QPIXMAPCACHE
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPixmapCache>
#include <QProgressBar>
#include <QRegion>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/MainBlock.h"
#include "sequencer/StepLights.h"
#include "shell/DeviceAccess.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/MainWindowOnScreen.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"
#include "ui/ScaledLayout.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

// Counts the paint events of a widget and gathers the areas they paint.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) : w_(w) { w_->installEventFilter(this); }
  ~PaintCounter() override { w_->removeEventFilter(this); }
  void Reset() {
    count = 0;
    painted = {};
  }
  QWidget* Widget() const { return w_; }
  int count = 0;
  QRegion painted;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == w_ && e->type() == QEvent::Paint) {
      ++count;
      painted += static_cast<QPaintEvent*>(e)->region();
    }
    return false;
  }

 private:
  QWidget* w_;
};

class PaintActivity : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (devices::PlaybackNames().isEmpty()) return;
    dialogs = std::make_unique<ui::ScriptedDialogService>();
    const QSize screen = test_support::CurrentScreen().size;
    test_support::ShowMainWindowOnScreen(*dialogs, screen);
    started = test_support::SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); });
  }
  static void TearDownTestSuite() { dialogs.reset(); }
  void SetUp() override {
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
    ASSERT_TRUE(started);
    f = FormMain;
    dialogs->messages.clear();
    // Whatever the start-up still draws is drawn before a test counts.
    Settle();
  }
  // Waits until the window has gone half a second without painting.
  void Settle() {
    PaintCounter paints(f->ScaledView->viewport());
    ASSERT_TRUE(test_support::SpinUntil([&] {
      paints.Reset();
      test_support::SpinFor(500);
      return paints.count == 0;
    }));
  }

  TFormMain* f = nullptr;
  QTemporaryDir dir;
  static inline std::unique_ptr<ui::ScriptedDialogService> dialogs;
  static inline bool started = false;
};

// After an export, through the button as a user presses it, the window is at rest: its busy
// indicator stops and nothing is painted for two seconds.
TEST_F(PaintActivity, TheWindowGoesIdleAfterAnExport) {
  f->ClearAllCells();
  const int n = song::MainCellNr(1, 1, 1);
  f->Song.Cells.SetNoteNumber(n, 60);
  f->Song.Cells.SetKey(n, 0);
  f->Song.Cells.SetColor(n, song::kLime);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    dialogs->QueueFile(dir.filePath(QStringLiteral("song%1").arg(round)));
    f->SpBtnExport->Click();
    EXPECT_TRUE(f->AniIndicator->isEnabled());
    ASSERT_TRUE(
        test_support::SpinUntil([&] { return !f->ExportRun && f->SpBtnExport->isEnabled(); }));
    EXPECT_EQ(dialogs->messages.value(round), QStringLiteral("Exporting completed."));
    EXPECT_FALSE(f->AniIndicator->isEnabled());
    EXPECT_LT(f->AniIndicator->minimum(), f->AniIndicator->maximum());  // not busy
    Settle();  // the last repaints of the finished export

    PaintCounter paints(f->ScaledView->viewport());
    PaintCounter indicator(f->AniIndicator);
    test_support::SpinFor(2000);
    EXPECT_EQ(paints.count, 0) << "painted " << paints.painted.boundingRect().width() << "x"
                               << paints.painted.boundingRect().height();
    EXPECT_EQ(indicator.count, 0);
  }
}

// A step light that changes repaints its own small area of the screen, not the window, also
// right after Qt's pixmap cache has trimmed itself, as it does every ten to thirty seconds.
TEST_F(PaintActivity, AStepLightRepaintsOnlyAroundItself) {
  QWidget* view = f->ScaledView->viewport();
  for (const auto& [box, quarter] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{8, 4}}) {
    SCOPED_TRACE(box * 10 + quarter);
    const uint32_t now = f->StepLights->Color(box, quarter);
    QPixmapCache::flushDetachedPixmaps();                               // the trim
    PaintCounter paints(view), play(f->SpBtnPlay), redo(f->SpBtnRedo);  // far above it
    f->StepLights->SetColor(box, quarter, now == kStepLit ? kStepDark : kStepLit);
    ASSERT_TRUE(test_support::SpinUntil([&] {
      test_support::SpinFor(50);
      return paints.count > 0;
    }));
    test_support::SpinFor(100);
    // Where the light is on the screen, with the view's margin of a few pixels around it.
    const int index = (box - 1) * 4 + (quarter - 1);
    const int w = f->StepLights->width() / 32;
    const QRect light(index * w, 0, w, f->StepLights->height());
    const QPoint topLeft = f->StepLights->mapTo(f->ScaledLayout1, light.topLeft());
    const QPoint bottomRight = f->StepLights->mapTo(f->ScaledLayout1, light.bottomRight());
    const QRect onScreen = QRect(f->ScaledView->MapFromDesign(topLeft),
                                 f->ScaledView->MapFromDesign(bottomRight + QPoint(1, 1)));
    const QRect near = onScreen.adjusted(-4, -4, 4, 4);
    const QRect painted = paints.painted.boundingRect();
    EXPECT_TRUE(near.contains(painted))
        << "painted " << painted.x() << "," << painted.y() << " " << painted.width() << "x"
        << painted.height() << ", light at " << onScreen.x() << "," << onScreen.y() << " "
        << onScreen.width() << "x" << onScreen.height();
    EXPECT_TRUE(painted.intersects(onScreen));
    EXPECT_EQ(play.count, 0);
    EXPECT_EQ(redo.count, 0);
    f->StepLights->SetColor(box, quarter, now);
    Settle();
  }
}

// Two controls far apart that change in the same pass each repaint their own area: no control
// between them is painted, and the screen between them is not drawn again.
TEST_F(PaintActivity, ControlsThatChangeTogetherRepaintOnlyThemselves) {
  QWidget* content = f->ScaledLayout1;
  TStepLights* light = f->StepLights;
  QProgressBar* bar = f->ProgrBarSeqPlay;
  const auto inDesign = [content](QWidget* w) {
    return QRect(w->mapTo(content, QPoint(0, 0)), w->size());
  };
  const QRect a = inDesign(light).adjusted(-8, -8, 8, 8);
  const QRect b = inDesign(bar).adjusted(-8, -8, 8, 8);
  std::vector<std::unique_ptr<PaintCounter>> between;
  for (QWidget* w : content->findChildren<QWidget*>()) {
    const QRect r = inDesign(w);
    if (w->isVisible() && w->findChildren<QWidget*>().isEmpty() && a.united(b).contains(r) &&
        !r.intersects(a) && !r.intersects(b))
      between.push_back(std::make_unique<PaintCounter>(w));
  }
  ASSERT_GE(between.size(), 3u) << "no controls between the step lights and the progress bar";

  const uint32_t now = light->Color(1, 1);
  const int max = bar->maximum(), value = bar->value();
  PaintCounter lightPaints(light), barPaints(bar), screen(f->ScaledView->viewport());
  light->SetColor(1, 1, now == kStepLit ? kStepDark : kStepLit);
  bar->setMaximum(100);
  bar->setValue(value == 50 ? 60 : 50);
  ASSERT_TRUE(test_support::SpinUntil([&] {
    test_support::SpinFor(50);
    return lightPaints.count > 0 && barPaints.count > 0;
  }));
  test_support::SpinFor(100);
  for (const auto& paints : between) {
    EXPECT_EQ(paints->count, 0) << paints->Widget()->objectName().toStdString() << " "
                                << paints->Widget()->metaObject()->className();
    // Nor is the screen between them drawn again, not even from a copy.
    const QPoint middle = f->ScaledView->MapFromDesign(QRectF(inDesign(paints->Widget())).center());
    EXPECT_FALSE(screen.painted.contains(middle))
        << paints->Widget()->objectName().toStdString() << " lies under the painted area";
  }
  light->SetColor(1, 1, now);
  bar->setMaximum(max);
  bar->setValue(value);
  Settle();
}

// Painted area by area, the screen ends up as one paint of the whole window draws it: the
// edges of the areas, scaled to the screen's pixels, leave no seam and no stale pixel.
TEST_F(PaintActivity, TheScreenAfterManyChangesIsWhatAWholePaintShows) {
  TStepLights* light = f->StepLights;
  QProgressBar* bar = f->ProgrBarSeqPlay;
  const int max = bar->maximum(), value = bar->value();
  const QString label = f->LblProj->text();
  std::vector<uint32_t> before;
  for (int box = 1; box <= 8; ++box) before.push_back(light->Color(box, 1));
  QWidget* view = f->ScaledView->viewport();
  const QPoint atWindow = view->mapTo(view->window(), QPoint(0, 0));
  const auto shown = [&] {
    return view->screen()
        ->grabWindow(view->window()->winId(), atWindow.x(), atWindow.y(), view->width(),
                     view->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  bar->setMaximum(100);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    PaintCounter screen(view);
    for (int box = 1; box <= 8; ++box)
      light->SetColor(box, 1, (box + round) % 2 ? kStepLit : kStepDark);
    bar->setValue(round * 17);
    f->LblProj->setText(round % 2 ? QStringLiteral("Saving project file \"Song.ztl\".")
                                  : QStringLiteral("Project : Song.ztl"));
    Settle();
    ASSERT_GT(screen.count, 0);
    const QImage onScreen = shown();
    const QImage whole = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), whole.size());
    // A pixel may come out a step of a colour channel apart where an edge is smoothed at another
    // offset; a stale or missing pixel is far off.
    const auto apart = [](QRgb a, QRgb b) {
      return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                       std::abs(qBlue(a) - qBlue(b))}) > 8;
    };
    QRect differ;
    int pixels = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        if (apart(onScreen.pixel(x, y), whole.pixel(x, y))) {
          ++pixels;
          differ |= QRect(x, y, 1, 1);
        }
    EXPECT_EQ(pixels, 0) << "within " << differ.x() << "," << differ.y() << " " << differ.width()
                         << "x" << differ.height();
  }
  for (int box = 1; box <= 8; ++box) light->SetColor(box, 1, before[size_t(box - 1)]);
  bar->setMaximum(max);
  bar->setValue(value);
  f->LblProj->setText(label);
  Settle();
}

// A save shows its progress in the project label and then the name again: the buttons of the
// row neither move nor repaint for it, from the first save of a new song on, and the name shows
// whole.
TEST_F(PaintActivity, ASaveRepaintsNoButtonOfTheProjectRow) {
  const QString before = f->sProjName;
  const QString labelBefore = f->LblProj->text();
  struct Case {
    QString name;
    bool opened;  // the label names the project, as after opening it; else a new song's label
  };
  for (const Case& c :
       {Case{QStringLiteral("Song.ztl"), false}, Case{QStringLiteral("Song.ztl"), true},
        Case{QStringLiteral("Summer song.ztl"), false}}) {
    const QString& name = c.name;
    const bool opened = c.opened;
    SCOPED_TRACE(name.toStdString() + (opened ? " opened" : " new"));
    f->sProjName = dir.filePath(name);
    f->LblProj->setText(opened ? QStringLiteral("Project : ") + name : QStringLiteral("Project :"));
    Settle();
    const int x = f->SpBtnOpenProj->x();
    PaintCounter open(f->SpBtnOpenProj), redo(f->SpBtnRedo);
    for (int save = 0; save < 2; ++save) {
      f->SpBtnSaveProj->setEnabled(true);
      f->SpBtnSaveProj->Click();
      EXPECT_EQ(f->LblProj->text(), QStringLiteral("Saving project file \"%1\".").arg(name));
      ASSERT_TRUE(test_support::SpinUntil(
          [&] { return f->LblProj->text() == QStringLiteral("Project : ") + name; }));
      Settle();
    }
    EXPECT_EQ(f->SpBtnOpenProj->x(), x);
    EXPECT_EQ(open.count, 0);
    EXPECT_EQ(redo.count, 0);
    EXPECT_GE(f->LblProj->contentsRect().width(),
              f->LblProj->fontMetrics().horizontalAdvance(f->LblProj->text()));
  }
  EXPECT_EQ(dialogs->messages, QStringList());
  f->sProjName = before;
  f->LblProj->setText(labelBefore);
}

// A control moved and resized while hidden is laid out at its new place before it first paints
// there once shown: the view paints the window's controls without walking the whole window
// for pending moves and resizes on every paint, and relies on showing to deliver them.
TEST_F(PaintActivity, AControlMovedWhileHiddenPaintsAtItsNewPlaceWhenShown) {
  class Order : public QObject {
   public:
    std::vector<QEvent::Type> events;
    QSize sizeAtPaint;
    QWidget* w = nullptr;

   protected:
    bool eventFilter(QObject* o, QEvent* e) override {
      if (o != w) return false;
      if (e->type() == QEvent::Move || e->type() == QEvent::Resize) events.push_back(e->type());
      if (e->type() == QEvent::Paint && sizeAtPaint.isEmpty()) {
        events.push_back(e->type());
        sizeAtPaint = w->size();
      }
      return false;
    }
  } order;
  auto* probe = new QWidget(f->ScaledLayout1);
  probe->setAutoFillBackground(true);
  probe->setGeometry(10, 10, 20, 20);
  probe->show();
  Settle();
  probe->hide();
  order.w = probe;
  probe->installEventFilter(&order);
  probe->setGeometry(200, 120, 60, 40);
  EXPECT_TRUE(order.events.empty()) << "a hidden widget gets its move and resize when shown";
  probe->show();
  ASSERT_TRUE(test_support::SpinUntil([&] {
    test_support::SpinFor(20);
    return !order.sizeAtPaint.isEmpty();
  }));
  EXPECT_EQ(order.sizeAtPaint, QSize(60, 40));
  ASSERT_GE(order.events.size(), 3u);
  EXPECT_EQ(order.events.back(), QEvent::Paint);
  probe->removeEventFilter(&order);
  delete probe;
  Settle();
}

}  // namespace

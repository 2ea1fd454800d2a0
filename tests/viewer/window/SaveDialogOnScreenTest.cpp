// Save As of the score window with the real save dialog, on the offscreen platform and on
// private X screens: a scripted dialog only says what the real one would do, so here the real
// one shows that it asks before it replaces a file and that No keeps the file.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include "tests/RealDialogs.h"
#include "tests/viewer/window/WindowFixture.h"

namespace {

using window_fixtures::ReadAll;
using window_fixtures::WindowFixture;
using window_fixtures::WriteAll;

class SaveDialogOnScreen : public WindowFixture {};

TEST_F(SaveDialogOnScreen, SaveAsOntoAnExistingFileAsksAndNoKeepsTheFile) {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QString song = OpenSong();
  const QString other = SongPath(QStringLiteral("other.mid"));
  WriteAll(other, "mine");

  // The dialog proposes the song's own name; the user types another one over it.
  test_support::TypedName typed;
  test_support::TypeIntoNextFileDialog(QStringLiteral("other"), typed);
  ui::SetDialogService(nullptr);  // the real dialogs
  form->menuSaveAs->trigger();
  ui::SetDialogService(&dialogs);

  EXPECT_EQ(typed.questions,
            QStringList{QStringLiteral("other.mid already exists.\nDo you want to replace it?")});
  EXPECT_TRUE(typed.openAfterNo);
  EXPECT_EQ(ReadAll(other), "mine");
  EXPECT_EQ(form->LastMidiPath(), song);
}

// A save that fails shows the real warning box: the program's own text, and under it the
// system's reason, both in full on the screen.
TEST_F(SaveDialogOnScreen, AFailedSaveShowsTheReasonInTheRealWarningBox) {
  const QString song = OpenSong();
  // A folder where the song was makes the save fail for every user.
  ASSERT_TRUE(QFile::remove(song));
  ASSERT_TRUE(QDir().mkdir(song));

  QString text, reason, placed, readable;
  test_support::WhenShown<QMessageBox>([&](QMessageBox& box) {
    text = box.text();
    reason = box.informativeText();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    const auto onScreen = [&box] {
      return box.screen()->availableGeometry().contains(box.frameGeometry());
    };
    const auto wideEnough = [&] {
      return label && label->isVisible() &&
             label->width() >= label->fontMetrics().horizontalAdvance(reason);
    };
    // The window system places a new window, and the box lays out its labels, a moment after
    // it shows.
    test_support::SpinUntil([&] { return onScreen() && wideEnough(); });
    if (!onScreen()) {
      const QRect at = box.frameGeometry(), screen = box.screen()->availableGeometry();
      placed = QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                   .arg(at.x())
                   .arg(at.y())
                   .arg(at.width())
                   .arg(at.height())
                   .arg(screen.width())
                   .arg(screen.height());
    }
    if (!label || !label->isVisible())
      readable = QStringLiteral("no detail shown");
    else if (label->width() < label->fontMetrics().horizontalAdvance(reason))
      readable = QStringLiteral("detail cut: %1 < %2")
                     .arg(label->width())
                     .arg(label->fontMetrics().horizontalAdvance(reason));
    box.accept();
  });
  ui::SetDialogService(nullptr);  // the real dialogs
  form->menuSave->trigger();
  ui::SetDialogService(&dialogs);

  EXPECT_EQ(text, QStringLiteral("Error, saving MIDI file."));
  EXPECT_EQ(reason, QStringLiteral("Is a directory"));
  EXPECT_EQ(placed, QString());
  EXPECT_EQ(readable, QString());
  ASSERT_TRUE(QDir().rmdir(song));
}

}  // namespace

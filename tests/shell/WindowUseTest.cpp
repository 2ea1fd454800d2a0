// The main window as a musician first uses it: where the file dialogs open, what Help says
// without a PDF viewer, and the hints of the controls that have no caption, each reached by a
// click or a hover at the control's place on the scaled window.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMessageBox>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "app/MainBlock.h"
#include "platform/core/Processes.h"
#include "shell/DeviceAccess.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "shell/UnitStart.h"
#include "tests/MainWindowOnScreen.h"
#include "tests/RealDialogs.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"
#include "ui/ComboBox.h"
#include "ui/ScaledLayout.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"

namespace {

class WindowUse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (devices::PlaybackNames().isEmpty()) return;
    dialogs = std::make_unique<ui::ScriptedDialogService>();
    test_support::ShowMainWindowOnScreen(*dialogs, test_support::CurrentScreen().size);
    started = test_support::SpinUntil([] { return FormMain->SpBtnPlay->isEnabled(); });
  }
  static void TearDownTestSuite() { dialogs.reset(); }
  void SetUp() override {
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
    ASSERT_TRUE(started);
  }

  static QPoint OnView(QWidget* control, QPoint at = {}) {
    if (at.isNull()) at = control->rect().center();
    const QPoint design = control->mapTo(FormMain->ScaledLayout1, at);
    return FormMain->ScaledView->MapFromDesign(QPointF(design) + QPointF(0.5, 0.5));
  }
  static void ClickScaled(QWidget* control) {
    QTest::mouseClick(FormMain->ScaledView->viewport(), Qt::LeftButton, {}, OnView(control));
    QCoreApplication::processEvents();
  }
  // The hint shown when the pointer rests on `control` on the scaled window: the text of the
  // tip that comes up (on a real display a tip comes and goes with a delay, so the previous
  // one's text is not taken for it).
  static QString HintAt(QWidget* control, const QString& expected) {
    if (test_support::CurrentScreen().real) {
      // There the tip window lives by the pointer the X server has, which the test does not
      // move: the hint is that of the control under that point of the scaled view.
      const QPointF onScene = FormMain->ScaledView->mapToScene(OnView(control));
      for (QWidget* w = FormMain->ScaledView->Content()->childAt(onScene.toPoint()); w;
           w = w->parentWidget())
        if (!w->toolTip().isEmpty()) return w->toolTip();
      return {};
    }
    QToolTip::hideText();
    test_support::SpinUntil([] { return QToolTip::text().isEmpty(); });
    QWidget* viewport = FormMain->ScaledView->viewport();
    const QPoint at = OnView(control);
    QTest::mouseMove(viewport, at);
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &help);
    test_support::SpinUntil([&] { return QToolTip::text() == expected; });
    return QToolTip::text();
  }
  ui::FileDialogSpec LastDialog() const {
    return dialogs->fileDialogs.isEmpty() ? ui::FileDialogSpec() : dialogs->fileDialogs.last();
  }

  static inline std::unique_ptr<ui::ScriptedDialogService> dialogs;
  static inline bool started = false;
};

TEST_F(WindowUse, FileDialogsOpenInTheProjectsFolderElseTheDemoFolder) {
  const QString demos = QDir(QStandardPaths::writableLocation(QStandardPaths::MusicLocation))
                            .filePath(QStringLiteral("Zentrillo72"));
  ASSERT_TRUE(FormMain->sProjName.isEmpty());
  // An untitled song: Open, Save (which asks for a name) and the export start among the demos.
  dialogs->QueueFile("");
  ClickScaled(FormMain->SpBtnOpenProj);
  EXPECT_EQ(LastDialog().title, QStringLiteral("Open project"));
  EXPECT_EQ(QDir(LastDialog().folder), QDir(demos));
  dialogs->QueueFile("");
  ClickScaled(FormMain->SpBtnSaveProj);
  EXPECT_EQ(LastDialog().title, QStringLiteral("Save project as"));
  EXPECT_EQ(QDir(LastDialog().folder), QDir(demos));
  dialogs->QueueFile("");
  ClickScaled(FormMain->SpBtnExport);
  EXPECT_EQ(LastDialog().title, QStringLiteral("Save MIDI File"));
  EXPECT_EQ(QDir(LastDialog().folder), QDir(demos));
  EXPECT_EQ(LastDialog().fileName, QString());

  // A project opened from a folder of the user's: the dialogs start there, and the export
  // proposes the project's name.
  QTemporaryDir mine;
  const QStringList demoFiles = QDir(demos).entryList({QStringLiteral("*.ztl")}, QDir::Files);
  ASSERT_FALSE(demoFiles.isEmpty());
  const QString song = QDir(mine.path()).filePath(QStringLiteral("My song.ztl"));
  ASSERT_TRUE(QFile::copy(QDir(demos).filePath(demoFiles.first()), song));
  dialogs->QueueFile(song);
  ClickScaled(FormMain->SpBtnOpenProj);
  ASSERT_TRUE(test_support::SpinUntil(
      [&] { return FormMain->sProjName == song && !FormMain->WillOpenProj; }));
  dialogs->QueueFile("");
  ClickScaled(FormMain->SpBtnOpenProj);
  EXPECT_EQ(QDir(LastDialog().folder), QDir(mine.path()));
  dialogs->QueueFile("");
  ClickScaled(FormMain->SpBtnExport);
  EXPECT_EQ(QDir(LastDialog().folder), QDir(mine.path()));
  EXPECT_EQ(LastDialog().fileName, QStringLiteral("My song.mid"));
  FormMain->ProjChange = false;
  ClickScaled(FormMain->SpBtnCloseProj);
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMain->sProjName.isEmpty(); }));
}

// A message and the properties dialog, real ones, open centred on the main window wherever the
// user has put it, also while no window is active, as when the first run asks for the settings.
TEST_F(WindowUse, MessagesAndDialogsOpenCentredOnTheWindow) {
  const QRect opened = FormMain->geometry();
  const QRect moved(QPoint(10, 20), QSize(700, 500));  // off the screen's centre
  FormMain->setGeometry(moved);
  ASSERT_TRUE(test_support::SpinUntil([&] { return FormMain->geometry() == moved; }));
  // Another window of the program takes the activation and goes: none is active.
  {
    QWidget elsewhere;
    elsewhere.setGeometry(QRect(QPoint(600, 400), QSize(100, 100)));
    elsewhere.show();
    elsewhere.activateWindow();
    test_support::SpinUntil([&] { return elsewhere.isActiveWindow(); });
  }
  ASSERT_TRUE(test_support::SpinUntil([] { return QApplication::activeWindow() == nullptr; }));

  const auto centreOf = [](QWidget& w) { return w.frameGeometry().center(); };
  const QPoint centre = FormMain->frameGeometry().center();
  ui::SetDialogService(nullptr);  // the real dialogs
  QPoint message;
  test_support::WhenShown<QMessageBox>([&](QMessageBox& box) {
    message = centreOf(box);
    box.accept();
  });
  ui::Dialogs().ShowMessage(QStringLiteral("Please select midi and audio settings for Zentrillo."));
  QPoint properties;
  test_support::WhenShown<TFormProp>([&](QDialog& dialog) {
    properties = centreOf(dialog);
    dialog.reject();
  });
  ClickScaled(FormMain->BtnProp);
  ui::SetDialogService(dialogs.get());
  FormMain->setGeometry(opened);

  // To a pixel or two: the centre of an even size lies between pixels, and offscreen windows
  // have a frame of their own.
  for (const QPoint& at : {message, properties}) {
    EXPECT_NEAR(at.x(), centre.x(), 3) << at.x() << "," << at.y();
    EXPECT_NEAR(at.y(), centre.y(), 3) << at.x() << "," << at.y();
  }
}

TEST_F(WindowUse, HelpWithoutAPdfViewerSaysSo) {
  // A desktop opener that finds no program for the file, as on a desktop without a PDF viewer.
  QTemporaryDir bin;
  const QString opener = QDir(bin.path()).filePath(QStringLiteral("xdg-open"));
  QFile script(opener);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", bin.path().toUtf8() + ":" + path);
  const qsizetype before = dialogs->messages.size();
  ClickScaled(FormMain->SpBtnHelp);
  const bool said = test_support::SpinUntil([&] { return dialogs->messages.size() > before; });
  qputenv("PATH", path);
  ASSERT_TRUE(said);
  const QString message = dialogs->messages.last();
  EXPECT_TRUE(message.contains(QDir::toNativeSeparators(FormMain->HelpFilePath())))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("PDF viewer"))) << message.toStdString();
}

// An Escape that closes an open list, or that ends the typing in a box, is the list's or the
// box's: the program goes on. Each key comes through the window system, as a key of the user's.
TEST_F(WindowUse, EscapeThatAListOrABoxTakesLeavesTheProgramRunning) {
  const auto escape = [] {
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
  };
  const auto running = [] {
    return !platform::OwnProcessEnding() &&
           !dialogs->messages.contains(QStringLiteral("process ended"));
  };
  FormMain->activateWindow();
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMain->isActiveWindow(); }));
  ASSERT_TRUE(FormMain->CBoxTimeSign->isVisible());
  // The list is open as a click leaves it (a click's release, late on a loaded machine, may
  // choose an item and close it again).
  FormMain->CBoxTimeSign->showPopup();
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMain->CBoxTimeSign->view()->isVisible(); }));
  escape();
  EXPECT_TRUE(running());
  EXPECT_TRUE(test_support::SpinUntil([] { return !FormMain->CBoxTimeSign->view()->isVisible(); }));

  ASSERT_TRUE(FormMain->UpDownBPM->isVisible());
  ClickScaled(FormMain->UpDownBPM);
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMain->UpDownBPM->hasFocus(); }));
  escape();
  EXPECT_TRUE(running());
}

TEST_F(WindowUse, ControlsWithoutACaptionShowWhatTheyDo) {
  // The generators' boxes lie on the tracks' control bars.
  for (int t : {1, 4, 5}) {
    ClickScaled(FormMain->BtnHide[t]);
    ASSERT_TRUE(FormMain->PanelTrBtns[t]->isVisible()) << t;
  }
  struct Row {
    QWidget* control;
    const char* hint;
  };
  const Row rows[] = {
      {FormMain->SpBtnPlay, "Play the song"},
      {FormMain->SpBtnPause, "Pause the song"},
      {FormMain->SpBtnStop, "Stop the song"},
      {FormMain->SpBtnRec, "Record to a file while the song plays"},
      {FormMain->SpBtnSaveProj, "Save project"},
      {FormMain->SpinWidth[1], "Scale width"},
      {FormMain->SpinDens[1], "Density"},
      {FormMain->SpinWidth[4], "Scale width"},
      {FormMain->SpinSeq[5], "Sequences"},
      {FormMain->SpinDens[5], "Density"},
  };
  for (const Row& r : rows) {
    ASSERT_NE(r.control, nullptr) << r.hint;
    SCOPED_TRACE(r.control->objectName().toStdString());
    FormMain->VertScrollBox1->ensureWidgetVisible(r.control);
    QCoreApplication::processEvents();
    EXPECT_EQ(HintAt(r.control, QString::fromUtf8(r.hint)), QString::fromUtf8(r.hint));
  }
  for (int t : {1, 4, 5}) ClickScaled(FormMain->BtnHide[t]);
  FormMain->VertScrollBox1->ensureVisible(0, 0);
}

}  // namespace

// The main window as a musician first uses it: where the file dialogs open, what Help says
// without a PDF viewer, and the hints of the controls that have no caption, each reached by a
// click or a hover at the control's place on the scaled window.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "app/MainBlock.h"
#include "compose/TrackLists.h"
#include "grid/GridPanel.h"
#include "platform/core/Processes.h"
#include "shell/DemoProjectNames.h"
#include "shell/DeviceAccess.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "shell/UnitStart.h"
#include "song/NoteCells.h"
#include "tests/MainWindowOnScreen.h"
#include "tests/RealDialogs.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/FileDialogView.h"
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
  static void ClickScaled(QWidget* control, QPoint at = {}) {
    QTest::mouseClick(FormMain->ScaledView->viewport(), Qt::LeftButton, {}, OnView(control, at));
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

// What part of a control's text does not show: the texts wider than the room the control
// gives them, each with its width and the room.
QStringList CutTexts(QWidget* dialog) {
  QStringList cut;
  auto check = [&cut](const QWidget* w, const QString& text, int room) {
    const int width = w->fontMetrics().horizontalAdvance(text);
    if (width > room)
      cut << QStringLiteral("%1 \"%2\" %3 > %4").arg(w->objectName(), text).arg(width).arg(room);
  };
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (!label->wordWrap()) check(label, label->text(), label->contentsRect().width());
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(box);
      const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
      check(box, box->text(), text.width());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      QStyleOptionComboBox opt;
      opt.initFrom(combo);
      const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                         QStyle::SC_ComboBoxEditField, combo);
      for (int i = 0; i < combo->count(); ++i) check(combo, combo->itemText(i), field.width());
      if (combo->count() == 0) check(combo, combo->placeholderText(), field.width());
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
      check(button, button->text(), button->contentsRect().width() - icon);
    }
  }
  return cut;
}

// The real properties dialog shows every name whole: the MIDI output's, each input's and each
// device list's; without any MIDI input it says that none was found.
TEST_F(WindowUse, ThePropertiesDialogShowsItsTextsWhole) {
  // The inputs the main window found, and a long name of the kind ALSA gives.
  QStringList found;
  for (int k = 1; k <= 20; ++k) found << FormMain->CheckBoxMIn[k]->text();
  const QString longName = QStringLiteral("Midi Through:Midi Through Port-0 14:0");
  struct Seen {
    QStringList cut;
    bool noneFound = false;
    QString noneText;
    QString output;
  };
  auto show = [](Seen& seen) {
    ui::SetDialogService(nullptr);  // the real dialogs
    test_support::WhenShown<TFormProp>([&seen](QDialog& dialog) {
      auto* form = static_cast<TFormProp*>(&dialog);
      seen.cut = CutTexts(form);
      seen.noneFound = form->LblNoMIn->isVisible();
      seen.noneText = form->LblNoMIn->text();
      seen.output = form->CBoxMOut->currentText();
      dialog.reject();
    });
    ClickScaled(FormMain->BtnProp);
    ui::SetDialogService(dialogs.get());
  };
  // In every style, as the musician chooses it in the style box.
  for (int style = 0; style < FormMain->CBoxStyle->count(); ++style) {
    FormMain->CBoxStyle->SetItemIndex(style);
    SCOPED_TRACE(FormMain->CBoxStyle->currentText().toStdString());
    for (int k = 1; k <= 20; ++k) FormMain->CheckBoxMIn[k]->setText(QString());
    Seen none;
    show(none);
    FormMain->CheckBoxMIn[1]->setText(longName);
    Seen one;
    show(one);
    for (int k = 1; k <= 20; ++k) FormMain->CheckBoxMIn[k]->setText(found[k - 1]);

    EXPECT_EQ(none.cut.join(u'\n').toStdString(), "");
    EXPECT_TRUE(none.noneFound);
    EXPECT_EQ(none.noneText, QStringLiteral("No MIDI input device found."));
    EXPECT_EQ(none.output, QStringLiteral("FluidSynth GM Synthesizer"));
    EXPECT_EQ(one.cut.join(u'\n').toStdString(), "");
    EXPECT_FALSE(one.noneFound);
  }
  FormMain->CBoxStyle->SetItemIndex(0);
}

// The real file dialog lists the demo projects in number order and shows each column whole.
TEST_F(WindowUse, TheOpenDialogListsTheDemosInNumberOrderWithItsColumnsWhole) {
  QStringList names;
  QStringList cut;
  ui::SetDialogService(nullptr);
  test_support::WhenShown<QFileDialog>([&](QFileDialog& dlg) {
    auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) {
      ADD_FAILURE() << "no detail view";
      dlg.reject();
      return;
    }
    // The folder is read on a thread of the dialog's own; its names come in as they are read.
    QAbstractItemModel* model = view->model();
    test_support::SpinUntil([&] { return model->rowCount(view->rootIndex()) >= 51; });
    QCoreApplication::processEvents();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
      names << model->index(row, 0, view->rootIndex()).data().toString();
    QHeaderView* header = view->header();
    int total = 0;
    for (int c = 0; c < header->count(); ++c) {
      if (header->isSectionHidden(c)) continue;
      total += header->sectionSize(c);
      const int needed = std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c),
                                  header->sectionSizeHint(c));
      if (header->sectionSize(c) < needed)
        cut << QStringLiteral("column %1: %2 < %3").arg(c).arg(header->sectionSize(c)).arg(needed);
    }
    if (total > view->viewport()->width())
      cut << QStringLiteral("columns %1 wide in a view of %2")
                 .arg(total)
                 .arg(view->viewport()->width());
    dlg.reject();
  });
  ClickScaled(FormMain->SpBtnOpenProj);
  ui::SetDialogService(dialogs.get());

  ASSERT_GE(names.size(), 51);
  EXPECT_TRUE(names[0].startsWith(QStringLiteral("1 "))) << names[0].toStdString();
  EXPECT_TRUE(names[1].startsWith(QStringLiteral("2 "))) << names[1].toStdString();
  EXPECT_TRUE(names[9].startsWith(QStringLiteral("10 "))) << names[9].toStdString();
  QStringList ordered = names;
  std::sort(ordered.begin(), ordered.end(),
            [](const QString& a, const QString& b) { return ui::NaturalCompare(a, b) < 0; });
  EXPECT_EQ(names.join(u'\n').toStdString(), ordered.join(u'\n').toStdString());
  EXPECT_EQ(cut.join(u'\n').toStdString(), "");
}

// The pixels of `image` above row `bottom` that hold ink: far from its most common colour.
int InkPixels(const QImage& image, int bottom) {
  std::map<QRgb, int> count;
  for (int y = 0; y < std::min(bottom, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y)];
  QRgb background = 0;
  int most = 0;
  for (auto [colour, n] : count)
    if (n > most) std::tie(background, most) = std::tie(colour, n);
  int ink = 0;
  for (int y = 0; y < std::min(bottom, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      ink += std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
                 std::abs(qBlue(c) - qBlue(background)) >
             150;
    }
  return ink;
}

// The ink of the whole of `text` in the question's font and colour, on one line of a label as
// wide as it needs.
int InkOfWholeText(const QString& text) {
  QLabel line(text);
  line.setFont(FormStart->LblMsg->font());
  line.setStyleSheet(FormStart->LblMsg->styleSheet());
  line.setContentsMargins(4, 4, 4, 4);
  line.resize(line.sizeHint());  // adjustSize() would keep a window within the screen
  return InkPixels(line.grab().toImage(), line.height() * 4);
}

// The real question box shows each question whole, above its buttons, whatever its length,
// centred on the main window and on the screen: the save question for the demo with the
// longest name (asked by Escape after a click on a cell), the older format's question, and the
// question to replace a file with a long name that has no room to break between words.
TEST_F(WindowUse, TheQuestionBoxShowsEveryQuestionWhole) {
  QString demo;
  for (const char* name : shell::kDemoProjects)
    if (std::strlen(name) > size_t(demo.size())) demo = QString::fromUtf8(name);
  demo += QStringLiteral(".ztl");
  const QString demos = QDir(QStandardPaths::writableLocation(QStandardPaths::MusicLocation))
                            .filePath(QStringLiteral("Zentrillo72"));
  ASSERT_TRUE(QFileInfo::exists(QDir(demos).filePath(demo)));
  dialogs->QueueFile(QDir(demos).filePath(demo));
  ClickScaled(FormMain->SpBtnOpenProj);
  ASSERT_TRUE(test_support::SpinUntil([&] {
    return QFileInfo(FormMain->sProjName).fileName() == demo && !FormMain->WillOpenProj;
  }));
  const int cell = song::MainCellNr(6, 1, 1);
  const uint32_t colour = FormMain->Song.Cells.Color(cell);
  FormMain->VertScrollBox1->ensureVisible(0, 0);
  QCoreApplication::processEvents();

  const QString longName = QStringLiteral(
      "My_song_of_the_summer_evenings_by_the_lake_with_the_guitar_and_the_choir_"
      "second_take_final_mix.mid");
  struct Case {
    QString text;
    std::function<void(const QString&)> ask;
  };
  const auto asked = [](const QString& text) { FormMain->AskQuestion(text); };
  const Case cases[] = {
      {QStringLiteral("Do you want to save changes to project %1?").arg(demo),
       [cell](const QString&) {
         ClickScaled(FormMain->GridPanel, FormMain->GridPanel->CellArea(cell).center());
         FormMain->ScaledView->setFocus();
         FormMain->CBoxStyle->setFocus();
         QTest::keyClick(FormMain->windowHandle(), Qt::Key_Escape);
       }},
      {QStringLiteral(
           "Project Song.pmo is in the older format, which cannot keep boxes g and h, the song "
           "arrangement, rests, lyrics, samples, the delay, solo and mute, pans, modulation, the "
           "equalizer, chord modes, the keys of tracks 2 to 4, the widths and densities of "
           "tracks 3 and 4, the drum sequences and densities, the lyrics timing or the "
           "recording volume. Save it in the older format anyway?"),
       asked},
      {QStringLiteral("Do you want to replace existing file %1?").arg(longName),
       [&longName](const QString&) { FormMain->AskReplaceFile(QDir::temp().filePath(longName)); }},
  };
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const QString screen = test_support::CurrentScreen().real
                             ? QStringLiteral("%1x%2")
                                   .arg(test_support::CurrentScreen().size.width())
                                   .arg(test_support::CurrentScreen().size.height())
                             : QStringLiteral("offscreen");
  QDir().mkpath(QStringLiteral(ZT_QUESTION_PICTURES));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    struct Seen {
      QString text;
      QImage picture;
      QRect frame;
      int buttonsTop = 0;
    } seen;
    ui::SetDialogService(nullptr);  // the real box
    test_support::WhenShown<TFormStart>([&seen](TFormStart& box) {
      seen.text = box.LblMsg->text();
      seen.picture = box.grab().toImage();
      seen.frame = box.frameGeometry();
      seen.buttonsTop = box.SpBtnYes->mapTo(&box, QPoint()).y();
      QTest::mouseClick(box.SpBtnCancel, Qt::LeftButton);
    });
    c.ask(c.text);
    ui::SetDialogService(dialogs.get());
    ASSERT_FALSE(seen.picture.isNull()) << "no question box";
    seen.picture.save(QDir(QStringLiteral(ZT_QUESTION_PICTURES))
                          .filePath(QStringLiteral("question%1-%2.png").arg(++n).arg(screen)));
    EXPECT_EQ(seen.text, c.text);
    // All of the text's ink shows above the buttons, to the 2 % of edge pixels that a glyph
    // drawn at another place on its line shows lighter or darker (a cut question loses 10 %).
    const int whole = InkOfWholeText(c.text);
    const int shown =
        InkPixels(seen.picture, seen.buttonsTop * int(seen.picture.devicePixelRatio()));
    EXPECT_NEAR(shown, whole, whole / 50) << "ink shown " << shown << " of " << whole;
    if (test_support::CurrentScreen().real) {
      EXPECT_TRUE(available.contains(seen.frame))
          << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x"
          << seen.frame.height();
      const QPoint centre = FormMain->frameGeometry().center();
      EXPECT_NEAR(seen.frame.center().x(), centre.x(), 3);
      EXPECT_NEAR(seen.frame.center().y(), centre.y(), 3);
    }
  }
  EXPECT_FALSE(platform::OwnProcessEnding());
  FormMain->Song.Cells.SetColor(cell, colour);
  FormMain->ProjChange = false;
  ClickScaled(FormMain->SpBtnCloseProj);
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMain->sProjName.isEmpty(); }));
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
  const QString guide = QDir::toNativeSeparators(FormMain->HelpFilePath());
  EXPECT_TRUE(message.contains(guide)) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("PDF viewer"))) << message.toStdString();

  // A guide that is not there is said so in the same words.
  QTemporaryDir empty;
  const QString missing = QDir(empty.path()).filePath(QStringLiteral("ZentrilloQuickStart.pdf"));
  TFormMain::OpenHelpFile(missing);
  ASSERT_EQ(dialogs->messages.size(), before + 2);
  EXPECT_EQ(QString(dialogs->messages.last())
                .replace(QDir::toNativeSeparators(missing), QStringLiteral("<guide>")),
            QString(message).replace(guide, QStringLiteral("<guide>")));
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

// A key of the on-screen keyboard names its note as the cell that it fills does, and as the
// root box names the same note: one octave numbering, note 60 is "C4" everywhere.
TEST_F(WindowUse, AKeyNamesItsNoteAsTheCellItFillsDoes) {
  FormMain->VertScrollBox1->ensureVisible(0, 0);
  QCoreApplication::processEvents();
  struct Row {
    int note;
    const char* name;
  };
  const Row rows[] = {{72, "C5"}, {60, "C4"}, {61, "C4# / D4b"}, {24, "C1"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const int cell = song::MainCellNr(1, 1, 2);
    // A click makes the cell wait for its note, and the key gives it.
    ClickScaled(FormMain->GridPanel, FormMain->GridPanel->CellArea(cell).center());
    ASSERT_EQ(FormMain->Song.Cells.Color(cell), song::kYellow);
    ClickScaled(FormMain->Keys[r.note]);
    ASSERT_EQ(FormMain->Song.Cells.NoteNumber(cell), r.note);
    const QString cellName = FormMain->Song.Cells.Hint(cell);
    EXPECT_EQ(cellName, QString::fromUtf8(r.name));
    EXPECT_EQ(FormMain->Keys[r.note]->toolTip(),
              QStringLiteral("MIDI Note #%1\r\n%2").arg(r.note).arg(cellName));
    // A click on the filled cell makes it a rest, which the next click makes wait again.
    ClickScaled(FormMain->GridPanel, FormMain->GridPanel->CellArea(cell).center());
  }
  EXPECT_EQ(FormMain->CBoxRoot[1]->itemText(60 - compose::kLowestRoot), QStringLiteral("C4"));
  FormMain->ProjChange = false;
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

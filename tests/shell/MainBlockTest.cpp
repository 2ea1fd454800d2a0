/*
 * Checks the windows from creation to shut-down: their start values, the handover from splash to
 * main window, the yes/no/cancel question, the project named on the command line, and the close.
 * The window tests share one set of windows, created once, so what one test leaves behind is there
 * for the next. FormStart serves first as the splash and later as the question dialog, which is
 * why tests wait for its timer or for the main window before they go on. The shut-down test has to
 * be the last to use the windows, because it ends the program's run.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "sequencer/lyrics/UnitAdd.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "shell/UnitStart.h"
#include "tests/TestSupport.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

using test_support::SpinUntil;

// The windows live for the whole test process, as they do in the program.
class MainBlock : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Creation is skipped if the windows exist already, since the FormMain pointer is global to
    // the process.
    if (!FormMain) {
      CreateZentrilloWindows();
      FormStart->show();
    }
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(MainBlock, CreatesTheWindowsWithTheirCaptionsAndStartValues) {
  ASSERT_TRUE(FormStart && FormMain && FormProp && FormAdd && FormMidiFile);
  EXPECT_EQ(FormMain->windowTitle(), "Zentrillo");
  EXPECT_EQ(FormProp->windowTitle(), "AudioProperties");
  EXPECT_EQ(FormAdd->windowTitle(), "Add lyrics");
  EXPECT_EQ(FormMidiFile->windowTitle(), "MidiFile");
  EXPECT_TRUE(FormMain->FrmMainReady);
  EXPECT_TRUE(FormMain->FrmPropReady);
  // Play and save must still be off at this point, when the windows exist but no project or audio
  // file is open.
  EXPECT_FALSE(FormMain->SpBtnPlay->isEnabled());
  EXPECT_FALSE(FormMain->SpBtnSaveProj->isEnabled());

  EXPECT_EQ(FormMain->iSampleRate, 48000u);
  EXPECT_EQ(FormMain->iBits, 24);
  EXPECT_EQ(FormMain->TrVol[1], 126);
  EXPECT_EQ(FormMain->TrVol[4], 126);
  EXPECT_EQ(FormMain->TrVol[5], 0);  // drum tracks get theirs from the volume bars
  EXPECT_EQ(FormMain->Song.Settings.ChannelPan(10), 63);
  EXPECT_EQ(FormMain->AddLow[3], 4);
  EXPECT_EQ(FormMain->AddHigh[3], 7);
  EXPECT_EQ(FormMain->dP[12], 36);
  EXPECT_EQ(FormMain->SelManBxs, 8);
  EXPECT_EQ(FormMain->sRExt, ".wav");
  EXPECT_EQ(FormMain->sTotCount, "0");
  EXPECT_TRUE(FormMain->NotWriteUndo);
  EXPECT_FALSE(FormMain->Kesz);
  EXPECT_FALSE(FormMain->WillCloseApp);
  EXPECT_TRUE(FormMain->sTempDir.endsWith("/Zentrillo72"));
  // The path alone is not enough: the folder must already exist, because the undo files are
  // written there.
  EXPECT_TRUE(QDir(FormMain->sTempDir).exists());
}

TEST_F(MainBlock, SplashHandsOverToTheMainWindowOnce) {
  // Everything was created synchronously, so the splash is still up.
  if (!FormMain->isVisible()) {
    // The splash can be checked only before the main window appears. If that has happened already,
    // the test goes straight to the end state.
    EXPECT_EQ(FormStart->windowTitle(), TFormStart::kSplashCaption);
    EXPECT_TRUE(FormStart->windowTitle().startsWith("      Please"));
  }
  // The handover comes from a timer, so events have to run before it can happen.
  ASSERT_TRUE(SpinUntil([] { return FormMain->isVisible(); }));
  EXPECT_FALSE(FormStart->isVisible());
  // The start window takes a new caption here because it is used again for questions.
  EXPECT_EQ(FormStart->windowTitle(), "Zentrillo dialog");
  EXPECT_FALSE(FormStart->TimerStart->Enabled());
}

TEST_F(MainBlock, QuestionDialogLeavesExactlyOneAnswer) {
  // The question uses the start window, so the splash must be finished with it first.
  ASSERT_TRUE(SpinUntil([] { return !FormStart->TimerStart->Enabled(); }));
  struct Case {
    const char* action;
    bool yes, no, cancel;
  } cases[] = {
      {"SpBtnYes", true, false, false},
      {"SpBtnNo", false, true, false},
      {"SpBtnCancel", false, false, true},
      {"", false, false, true},  // closed without a button
  };
  for (const Case& c : cases) {
    // All three answers start out true, so an answer that is not reset before the dialog opens
    // shows up inside it.
    FormMain->DlgYes = FormMain->DlgNo = FormMain->DlgCancel = true;  // stale answers
    QString label;
    QWidget* focus = nullptr;
    // The action is queued first because AskQuestion does not return until the dialog closes. It
    // then runs inside that call, so the references to label and focus stay valid.
    dialogs.QueueModal([&](QDialog& dlg) {
      label = FormStart->LblMsg->text();
      focus = dlg.focusWidget();
      EXPECT_FALSE(FormMain->DlgYes || FormMain->DlgNo || FormMain->DlgCancel);
      if (*c.action)
        FormStart->findChild<ui::TSpeedButton*>(c.action)->click();
      else
        dlg.close();
    });
    FormMain->AskQuestion("Do you want to save changes to project untitled?");
    EXPECT_EQ(label, "Do you want to save changes to project untitled?");
    // Yes holds the focus when the dialog opens, whichever way it is closed afterwards.
    EXPECT_EQ(focus, FormStart->SpBtnYes) << c.action;
    EXPECT_EQ(FormMain->DlgYes, c.yes) << c.action;
    EXPECT_EQ(FormMain->DlgNo, c.no) << c.action;
    EXPECT_EQ(FormMain->DlgCancel, c.cancel) << c.action;
    EXPECT_TRUE(FormStart->LblMsg->text().isEmpty());
    EXPECT_FALSE(FormStart->isVisible());
  }
}

// The first argument is the program's own path. The result says whether one of the others ends in
// .ztl in any letter case, but the name is taken from the last argument alone: "a.ztl" followed by
// "b.txt" returns true with an empty name.
TEST(CommandLine, TheLastArgumentNamesTheProject) {
  struct Case {
    QStringList args;
    QString file;
    bool any;
  } cases[] = {
      {{"/opt/Zentrillo"}, "", false},
      {{"/opt/Zentrillo", "notes.txt"}, "", false},
      {{"/opt/Zentrillo", "a.ztl", "b.ZTL"}, "b.ZTL", true},
      {{"/opt/Zentrillo", "a.ztl", "b.txt"}, "", true},
      {{"/opt/Zentrillo", "/songs/My.Song.Ztl"}, "/songs/My.Song.Ztl", true},
      {{"/opt/Zentrillo", "/songs.ztl/readme"}, "", false},
  };
  for (const Case& c : cases) {
    // A name left from before must be overwritten even when no project is given.
    QString file = "stale";
    EXPECT_EQ(TakeStartFile(c.args, file), c.any) << c.args.join(' ').toStdString();
    EXPECT_EQ(file, c.file) << c.args.join(' ').toStdString();
  }
}

// Runs last: the close without changes ends the (test's stand-in for the) process.
TEST_F(MainBlock, ZClosingTheWindowAsksAndEndsOnlyThroughTheShutDown) {
  ASSERT_TRUE(SpinUntil([] { return FormMain->isVisible(); }));
  // A file planted in the temporary folder shows whether the shut-down empties it.
  const QString leftover = QDir(FormMain->sTempDir).filePath("Zentrillo7Undo1.ztl");
  QFile(leftover).open(QIODevice::WriteOnly);

  // A changed project (an audio file is open), and the user cancels: the program keeps running.
  FormMain->sOrigFile = "/music/song.mp3";
  FormMain->ProjChange = true;
  dialogs.QueueClick("SpBtnCancel");
  // The close runs the question inside itself, so the click on Cancel had to be queued beforehand.
  FormMain->close();
  EXPECT_TRUE(FormMain->isVisible());
  EXPECT_FALSE(FormMain->WillCloseApp);
  EXPECT_EQ(dialogs.modalTexts, QStringList{"Do you want to save changes to project untitled?"});

  // Nothing worth saving: no question, the temporary folder is emptied and the process ends.
  FormMain->sOrigFile.clear();
  // In the tests the end of the process arrives as an exception. ProjChange was left true, so it
  // is the missing audio file that makes the question unnecessary.
  EXPECT_THROW(FormMain->ShutDownApp(), test_support::ProcessEnded);
  // The one text is still that of the cancelled close, so no second question was asked.
  EXPECT_EQ(dialogs.modalTexts.size(), 1);
  EXPECT_FALSE(QFile::exists(leftover));
}

}  // namespace

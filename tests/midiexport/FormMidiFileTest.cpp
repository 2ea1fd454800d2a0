/*
 * Drives the hidden tool window through its menu entries, buttons and popup, and checks the
 * sequence, the log, the track list and the enabled state of the commands after each step. The
 * window is shared by the whole process, so each test triggers New first and takes back what New
 * might not reset, such as the track name or an added menu entry. The scripted dialog service
 * shows whether a command opened a modal dialog.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "shell/UnitMain.h"
#include "tests/TestSupport.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"

namespace {

// The windows are created as the program creates them and live for the whole test process.
class ToolWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  ui::ScriptedDialogService dialogs;
};

// The checks before New need a window in which no song is open yet, so this test has to run ahead
// of those that trigger New on the same window.
TEST_F(ToolWindow, NewFromItsMenuHoldsOneTrackWithItsEndOfTrackAndTheLog) {
  ASSERT_TRUE(FormMidiFile);
  EXPECT_FALSE(FormMidiFile->isVisible());
  EXPECT_FALSE(FormMidiFile->SongOpen);
  EXPECT_FALSE(FormMidiFile->BAddTrack->isEnabled());
  EXPECT_FALSE(FormMidiFile->MDelEvnt->isEnabled());
  EXPECT_EQ(FormMidiFile->MNew->text(), "New");

  FormMidiFile->MNew->trigger();
  ASSERT_EQ(FormMidiFile->Chunks.size(), 1u);
  ASSERT_EQ(FormMidiFile->Chunks[0].Data.size(), 1u);
  EXPECT_TRUE(midiseq::IsEndOfTrack(FormMidiFile->Chunks[0].Data[0]));
  // The whole list is compared, including the empty lines that set off the block of default
  // settings.
  EXPECT_EQ(FormMidiFile->Log, (QStringList{"[*] New sequence created.", "[*] Track 0 added.", "",
                                            "[*] Default settings:", "MIDI Type   1",
                                            "Track count 1", "Division    96 PPQN", ""}));
  EXPECT_EQ(FormMidiFile->TrkCh.Items, QStringList{"0 |"});
  EXPECT_EQ(FormMidiFile->StatusBarLbl2, "Total events: 1");
  EXPECT_TRUE(FormMidiFile->BAddTrack->isEnabled());
  EXPECT_TRUE(FormMidiFile->MDelTrack->isEnabled());
  // Deleting several tracks needs more than one; with a single track just the plain delete is
  // offered.
  EXPECT_FALSE(FormMidiFile->MDelTracks->isEnabled());
  EXPECT_TRUE(FormMidiFile->PDel->isEnabled());
  EXPECT_FALSE(FormMidiFile->isVisible());
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindow, ButtonsAndEntriesRunTheTrackAndEventCommands) {
  FormMidiFile->MNew->trigger();
  FormMidiFile->TrackName = "Bass";
  FormMidiFile->BAddTrack->click();
  // The name is cleared by hand so that it does not pass to tracks added later in this shared
  // window.
  FormMidiFile->TrackName.clear();
  EXPECT_EQ(FormMidiFile->TrkCh.Items, (QStringList{"0 |", "1 | Bass"}));
  EXPECT_EQ(FormMidiFile->Log.last(), "[*] Track 1 added.");
  EXPECT_TRUE(FormMidiFile->MDelTracks->isEnabled());

  // A note before the end of track of track 0, then gone again through the popup's Delete.
  FormMidiFile->Events.SetRow(1);
  FormMidiFile->AddEvent(0x90, 0);
  ASSERT_EQ(FormMidiFile->Chunks[0].Data.size(), 2u);
  FormMidiFile->Events.SetRow(1);
  // The column is set along with the row because the event commands depend on the selected column,
  // as the insert menu test below shows with columns 0 and 3.
  FormMidiFile->Events.Col = 3;
  FormMidiFile->PDel->trigger();
  EXPECT_EQ(FormMidiFile->Chunks[0].Data.size(), 1u);

  FormMidiFile->MDelTracks->trigger();
  EXPECT_EQ(FormMidiFile->Chunks.size(), 1u);
  EXPECT_FALSE(FormMidiFile->MDelTracks->isEnabled());
  // The range takes the end of track as well, which leaves a track with no events; deleting events
  // is then disabled, but the track itself can still be deleted.
  FormMidiFile->BDelEvntRange->click();
  EXPECT_TRUE(FormMidiFile->Chunks[0].Data.empty());
  EXPECT_FALSE(FormMidiFile->BDelEvnt->isEnabled());
  FormMidiFile->BDelTrack->click();
  EXPECT_TRUE(FormMidiFile->Chunks.empty());
  EXPECT_TRUE(FormMidiFile->Log.isEmpty());
  EXPECT_FALSE(FormMidiFile->BDelTrack->isEnabled());
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindow, AddEventOpensTheInsertMenuBelowItsButtonFromTheEventColumn) {
  FormMidiFile->MNew->trigger();
  // Gives the menu an entry of the test's own, so that it has something to show.
  QAction* probe = FormMidiFile->PopEvnt->addAction("probe");
  FormMidiFile->Events.Col = 0;
  FormMidiFile->BAddEvnt->click();
  // With column 0 selected the click must not open the menu; the same command from column 3 does,
  // this time through the menu entry.
  EXPECT_FALSE(FormMidiFile->PopEvnt->isVisible());
  FormMidiFile->Events.Col = 3;
  FormMidiFile->MAddEvnt->trigger();
  EXPECT_TRUE(test_support::SpinUntil([] { return FormMidiFile->PopEvnt->isVisible(); }));
  // The menu's corner lies 30 pixels below the top left of the button, even though the menu entry
  // and not the button started the command.
  EXPECT_EQ(FormMidiFile->PopEvnt->pos(), FormMidiFile->BAddEvnt->mapToGlobal(QPoint(0, 30)));
  FormMidiFile->PopEvnt->close();
  // The menu outlives the test, so the probe is taken out and deleted here.
  FormMidiFile->PopEvnt->removeAction(probe);
  delete probe;
}

}  // namespace

/*
 * Checks that the tool window's widgets and its own state follow each other: changes made in code
 * must reach the table, boxes, labels and menus, and picks, clicks and keys must reach the state.
 * All tests work on the same two windows, which outlive them. Starting a new sequence resets the
 * tool window's song but not the main window, so a test that changes or shows the main window puts
 * it back itself. The table's row 0 holds the headings, so events start at row 1 and a new
 * sequence has two rows.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "shell/UnitMain.h"
#include "tests/TestSupport.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"

namespace {

using test_support::kDeadlineMs;

// The windows as the program creates them; each test starts a new sequence from the File
// menu and leaves the tool window hidden again.
class ToolWindowView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override { FormMidiFile->MNew->trigger(); }
  void TearDown() override { FormMidiFile->hide(); }

  static void Show() {
    FormMidiFile->show();
    // A fatal failure here leaves this helper only, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMidiFile, test_support::kDeadlineMs));
  }
  static QString Cell(int row, int col) {
    const QAbstractItemModel* m = FormMidiFile->EventsView->model();
    return m->data(m->index(row, col)).toString();
  }
  // The start-up that the main window's first show runs may show and hide its properties
  // dialog meanwhile (later on a slow machine), which takes the activation with it: the window
  // asks again until it has it, as a user clicks a window until it is in front.
  static bool Activate(QWidget* window) {
    return test_support::SpinUntil([window] {
      if (!window->isActiveWindow()) window->activateWindow();
      return window->isActiveWindow();
    });
  }
  static int Rows() { return FormMidiFile->EventsView->model()->rowCount(); }
  // Picks an item of a combo box as the user does.
  static void Pick(QComboBox* box, int index) { box->setCurrentIndex(index); }
  // The root box of track 1 on the main window, set without running its handler.
  static void SetRootOfTrack1(int item) {
    ui::TComboBox* root = FormMain->CBoxRoot[1];
    // The blocker silences the box until the function returns; the box still takes the new index
    // and text.
    const QSignalBlocker quiet(root);
    root->setCurrentIndex(item);
  }
  // Appends an event before the end of track, as the export stages do.
  static void Append(uint8_t status, uint8_t parm) {
    // The last row is the end of track, so the event goes in just before it.
    FormMidiFile->Events.SetRow(FormMidiFile->Events.RowCount() - 1);
    FormMidiFile->AddEvent(status, parm);
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(ToolWindowView, ShownOffscreenTheConductorEventsReadWithTheirTexts) {
  // The main window's root box is shared with other tests, so its item is kept here and set again
  // at the end.
  const int before = FormMain->CBoxRoot[1]->ItemIndex();
  // Item 38 is 3 * 12 + 2: octave 3, two semitones above C.
  SetRootOfTrack1(38);  // D3
  ASSERT_EQ(FormMain->CBoxRoot[1]->currentText(), "D3");
  Append(0xFF, 0x58);
  // The key signature's own refresh names the key from the main window.
  FormMidiFile->Exporting = true;
  Append(0xFF, 0x59);
  FormMidiFile->Exporting = false;
  // Copied now, because the text depends on Exporting: with the flag set it says "Key sharp D3
  // major", and once the list is filled again with the flag off it says "Key D3 major".
  const QString exportedKey = FormMidiFile->Events.Cells[2][4];
  Append(0xFF, 0x51);

  Show();
  QTableView* view = FormMidiFile->EventsView;
  EXPECT_EQ(view->objectName(), "Events");
  EXPECT_EQ(Rows(), 5);
  EXPECT_EQ(Cell(0, 0), "nr");
  EXPECT_EQ(Cell(0, 4), "MIDI data");
  // The headings are ordinary cells in row 0, so the view's own header has no text.
  EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "");
  EXPECT_EQ(exportedKey, "Key Signature: Key sharp D3 major");
  EXPECT_EQ(Cell(1, 4),
            "Time Signature: 6/8 time, 36 MIDI clock(s) per dotted-quarter, 8 notated 32nd-notes "
            "per MIDI quarter note");
  EXPECT_EQ(Cell(2, 3), "System: Meta Event");
  EXPECT_EQ(Cell(2, 4), "Key Signature: Key D3 major");
  // 500 ms a quarter note gives 60000 / 500 = 120 beats a minute.
  EXPECT_EQ(Cell(3, 4), "Tempo: 500.000 ms/4th (120 BPM, 100%)");
  EXPECT_EQ(Cell(4, 4), "End Of Track");
  const int widths[] = {50, 70, 60, 200, 606};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(view->columnWidth(c), widths[c]);
  EXPECT_EQ(FormMidiFile->TrkChBox->objectName(), "TrkCh");
  EXPECT_EQ(FormMidiFile->TrkChBox->currentText(), "0 |");
  EXPECT_EQ(FormMidiFile->LblTracks->text(), "Traks:");
  EXPECT_TRUE(FormMidiFile->LogMemo->toPlainText().startsWith("[*] New sequence created.\n"));
  // Three added events and the end of track; the headings are not counted.
  EXPECT_EQ(FormMidiFile->StatusBar2->text(), "Total events: 4");
  EXPECT_EQ(FormMidiFile->ClbTracksBox[0]->objectName(), "ClbTracks0");
  SetRootOfTrack1(before);
}

TEST_F(ToolWindowView, ChangesFromCodeReachAVisibleWindow) {
  Show();
  ASSERT_EQ(Rows(), 2);
  Append(0xC0, 0);
  Append(0xB0, 7);
  // The visible table may catch up only after the events are added, so the test waits for the
  // headings, two events and the end of track.
  ASSERT_TRUE(test_support::SpinUntil([] { return Rows() == 4; }));
  EXPECT_EQ(Cell(1, 4), "Instrument = 0 (Acoustic Grand Piano)");
  EXPECT_EQ(Cell(2, 3), "Control: Volume");
  EXPECT_EQ(FormMidiFile->StatusBar2->text(), "Total events: 3");
}

TEST_F(ToolWindowView, PickingATrackShowsItsEvents) {
  // The new track takes its name from TrackName, which is cleared again so that later tracks do
  // not get it.
  FormMidiFile->TrackName = "Percussion";
  FormMidiFile->BAddTrack->click();
  FormMidiFile->TrackName.clear();
  // Adding a track leaves track 0 selected, so the program change goes there, as the row counts
  // below show.
  Append(0xC0, 0);
  Show();
  ASSERT_EQ(FormMidiFile->TrkChBox->count(), 2);
  EXPECT_EQ(FormMidiFile->TrkChBox->itemText(1), "1 | Percussion");
  Pick(FormMidiFile->TrkChBox, 1);
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, 1);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(1, 4), "End Of Track");
  Pick(FormMidiFile->TrkChBox, 0);
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Cell(1, 3), "Program Change");
}

TEST_F(ToolWindowView, ClickingACellSelectsTheEventAndFitsTheMoves) {
  Append(0x90, 0);
  Append(0x80, 0);
  Show();
  QTableView* view = FormMidiFile->EventsView;
  const auto click = [view](int row, int col) {
    // The cell's rectangle is in viewport coordinates and needs the window laid out, so Show comes
    // before the first click.
    const QRect cell = view->visualRect(view->model()->index(row, col));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  };
  click(1, 3);
  EXPECT_EQ(FormMidiFile->Events.Row, 1);
  EXPECT_EQ(FormMidiFile->Events.Col, 3);
  // Row 1 is the first event, with only the headings above it.
  EXPECT_FALSE(FormMidiFile->BMoveUp->isEnabled());
  EXPECT_TRUE(FormMidiFile->MMoveDown->isEnabled());
  // Row 3 is the end of track, the last row, so nothing lies below it to move past.
  click(3, 3);
  EXPECT_TRUE(FormMidiFile->MMoveUp->isEnabled());
  EXPECT_FALSE(FormMidiFile->BMoveDown->isEnabled());
  // The row's delete button takes the clicked event.
  click(1, 3);
  FormMidiFile->BDelEvnt->click();
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Cell(1, 3), "Note Off");
}

TEST_F(ToolWindowView, ExitFromTheFileMenuClosesTheWindowOnly) {
  Show();
  FormMidiFile->SpBtnMenuFile->click();
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMidiFile->PopMainFile->isVisible(); }));
  // The popup is closed before Exit is triggered directly, so no open menu is left behind.
  FormMidiFile->PopMainFile->close();
  FormMidiFile->MExit->trigger();
  EXPECT_FALSE(FormMidiFile->isVisible());
  // Closing this window does not count towards ending the application.
  EXPECT_FALSE(FormMidiFile->testAttribute(Qt::WA_QuitOnClose));
  // The sequence outlives the closing, with its one track.
  EXPECT_EQ(FormMidiFile->Chunks.size(), 1u);
}

TEST_F(ToolWindowView, ShortcutsAnswerOnlyInTheToolWindow) {
  int notes = 0;
  QAction* action = FormMidiFile->Action[1];
  const auto c = QObject::connect(action, &QAction::triggered, [&] { ++notes; });
  EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
  EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
  // Checked so that the zero count below comes from the shortcut's context and not from a disabled
  // action.
  EXPECT_TRUE(action->isEnabled());

  // A window shortcut answers only while its own window is active, so the key is sent to each
  // window in turn after activating it: the count stays 0 here and becomes 1 in the tool window.
  FormMain->show();
  ASSERT_TRUE(Activate(FormMain));
  QTest::keyClick(FormMain, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(notes, 0);

  Show();
  ASSERT_TRUE(Activate(FormMidiFile));
  QTest::keyClick(FormMidiFile, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(notes, 1);
  // The action outlives the test while the handler refers to the local counter, so the connection
  // must end here.
  QObject::disconnect(c);
  // TearDown hides only the tool window.
  FormMain->hide();
}

TEST_F(ToolWindowView, TheChannelRefillsTheEditorListsAndKeepsTheirPlaces) {
  // Both places are set on channel 0, so the refills below have something to keep.
  FormMidiFile->CProgram->setCurrentIndex(5);
  FormMidiFile->Note->setCurrentIndex(67);
  // Channel 9 is the percussion channel, where notes are named after drums.
  Pick(FormMidiFile->Chn, 9);
  ASSERT_EQ(FormMidiFile->Note->count(), 128);
  EXPECT_EQ(FormMidiFile->Note->itemText(35), "35: Acoustic Bass Drum");
  EXPECT_EQ(FormMidiFile->ANote->itemText(35), "35: Acoustic Bass Drum");
  EXPECT_EQ(FormMidiFile->CProgram->count(), 128);
  EXPECT_EQ(FormMidiFile->CProgram->currentText(), "5: Unknown");
  // The place in the list is kept, not the note: item 35 is note 35 on channel 9, while on channel
  // 0 item 67 is note 60, seven places further on.
  EXPECT_EQ(FormMidiFile->Note->currentIndex(), 67);
  Pick(FormMidiFile->Chn, 0);
  EXPECT_EQ(FormMidiFile->Note->itemText(67), "60: C5");
  EXPECT_EQ(FormMidiFile->CProgram->currentText(), "5: Electric Piano 2");
}

TEST_F(ToolWindowView, TheProfileMenusShowTheCurrentProfiles) {
  // The current profile is ticked and disabled, so it cannot be chosen again.
  EXPECT_TRUE(FormMidiFile->MFormat[0]->isChecked());
  EXPECT_FALSE(FormMidiFile->MFormat[0]->isEnabled());
  EXPECT_EQ(FormMidiFile->MFormat[7]->text(), "Qelvoni note");
  EXPECT_EQ(FormMidiFile->MFormat[8]->text(), "Herad system");
  EXPECT_EQ(FormMidiFile->MProfileItem[8]->text(), "HERAD system");
  EXPECT_EQ(FormMidiFile->MProfileItem[1]->objectName(), "MProfileXMI");
  FormMidiFile->ViewProfile = "xmi";
  // Setting ViewProfile alone is not relied on to update the menus; ChkButtons brings the ticks
  // and enabled states in line with it.
  FormMidiFile->ChkButtons();
  EXPECT_TRUE(FormMidiFile->MProfileItem[1]->isChecked());
  EXPECT_FALSE(FormMidiFile->MProfileItem[1]->isEnabled());
  EXPECT_FALSE(FormMidiFile->MProfileItem[0]->isChecked());
  EXPECT_TRUE(FormMidiFile->MProfileItem[0]->isEnabled());
  EXPECT_TRUE(FormMidiFile->MProfile->menuAction()->isEnabled());
  EXPECT_TRUE(FormMidiFile->SpBtnMenuActions->isEnabled());
}

}  // namespace

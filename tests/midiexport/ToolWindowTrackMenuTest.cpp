/*
 * Splits, merges and optimizes a short sequence through the menu actions, then checks the result
 * in the track box, the event rows, the log and the stored chunks. The tests share one tool
 * window, so each starts from a new sequence and hides the window at the end. Events go in through
 * the window's editor and are then changed directly in the chunk, which is why some tests call
 * ShowModel before they look at rows or menu states.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "shell/UnitMain.h"
#include "tests/TestSupport.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"

namespace {

using test_support::kDeadlineMs;

// The Track and Actions menus of the tool window, shown offscreen, on a sequence built through
// the window's own editor as the export builds it.
class ToolWindowTrackMenu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override {
    FormMidiFile->MNew->trigger();
    FormMidiFile->show();
    // A fatal failure in SetUp makes the framework skip the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMidiFile, kDeadlineMs));
  }
  void TearDown() override { FormMidiFile->hide(); }

  // Appends a channel event before the end of track of the selected track, then moves it to
  // `channel`.
  static void Append(uint8_t status, uint8_t parm, uint8_t channel) {
    FormMidiFile->Events.SetRow(FormMidiFile->Events.RowCount() - 1);
    FormMidiFile->AddEvent(status, parm);
    auto& data = FormMidiFile->Chunks[size_t(FormMidiFile->TrkCh.ItemIndex)].Data;
    midiseq::Command& e = data[data.size() - 2];
    // The high nibble keeps the event type: 90h moved to channel 9 becomes 99h.
    e.Status = uint8_t((e.Status & 0xF0) | channel);
    // A delta time, so events appended in turn fall at ticks 10, 20, 30.
    e.Ticks = 10;
  }
  static int Rows() { return FormMidiFile->EventsView->model()->rowCount(); }
  static QString LastLogLine() {
    const QStringList lines = FormMidiFile->LogMemo->toPlainText().split('\n');
    return lines.back();
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(ToolWindowTrackMenu, SplitByChannelsThenMergeByTicksFromTheTrackMenu) {
  Append(0xC0, 0, 0);
  Append(0x90, 0, 9);
  Append(0x90, 0, 0);
  FormMidiFile->ShowModel();
  // A disabled action ignores trigger(), so its state is checked first.
  ASSERT_TRUE(FormMidiFile->MSplit1->isEnabled());
  ASSERT_FALSE(FormMidiFile->MMerge1->isEnabled());
  FormMidiFile->MSplit1->trigger();
  EXPECT_EQ(FormMidiFile->TrkChBox->count(), 3);
  EXPECT_EQ(FormMidiFile->TrkChBox->ItemIndex(), 0);
  EXPECT_EQ(Rows(), 2);  // the headings and the end of track
  EXPECT_EQ(LastLogLine(), "[+] Done.");
  // Track 1 has channel 0's program change and note, track 2 has channel 9's note, each with an
  // end of track.
  EXPECT_EQ(FormMidiFile->Chunks[1].Data.size(), 3u);
  EXPECT_EQ(FormMidiFile->Chunks[2].Data.size(), 2u);

  ASSERT_TRUE(FormMidiFile->MMerge1->isEnabled());
  FormMidiFile->MMerge1->trigger();
  EXPECT_EQ(FormMidiFile->TrkChBox->count(), 1);
  EXPECT_EQ(Rows(), 5);
  EXPECT_EQ(LastLogLine(), "[+] Done.");
  std::vector<uint64_t> deltas;
  for (const midiseq::Command& e : FormMidiFile->Chunks[0].Data) deltas.push_back(e.Ticks);
  // The events are again at ticks 10, 20 and 30, in one track, with the end of track right after
  // the last.
  EXPECT_EQ(deltas, (std::vector<uint64_t>{10, 10, 10, 0}));
}

TEST_F(ToolWindowTrackMenu, SplitByProgramThenMergeByOrder) {
  Append(0xC0, 0, 0);
  Append(0x90, 0, 0);
  Append(0xC0, 0, 0);
  // Index 2 is the second program change; program 5 sets it apart from the first, so the split has
  // two programs to separate.
  FormMidiFile->Chunks[0].Data[2].BParm1 = 5;
  Append(0x90, 0, 0);
  FormMidiFile->MSplit2->trigger();
  EXPECT_EQ(FormMidiFile->TrkChBox->count(), 2);
  // The headings, one program change, its note and the end of track.
  EXPECT_EQ(Rows(), 4);
  FormMidiFile->MMerge2->trigger();
  EXPECT_EQ(FormMidiFile->TrkChBox->count(), 1);
  EXPECT_EQ(Rows(), 6);
}

TEST_F(ToolWindowTrackMenu, OptimizeFromTheActionsMenuRemovesARepeatedProgram) {
  Append(0xC0, 0, 0);
  Append(0xC0, 0, 0);
  FormMidiFile->ShowModel();
  ASSERT_EQ(Rows(), 4);
  ASSERT_TRUE(FormMidiFile->MOptimize->isEnabled());
  FormMidiFile->MOptimize->trigger();
  EXPECT_EQ(Rows(), 3);
  EXPECT_TRUE(FormMidiFile->LogMemo->toPlainText().contains(
      "[*] Optimizing program change events...\n[+] Deleted 1 events."));
  EXPECT_EQ(LastLogLine(), "[+] Done.");
  // The count leaves out the headings but includes the end of track, so it is one less than
  // Rows().
  EXPECT_EQ(FormMidiFile->StatusBar2->text(), "Total events: 2");
}

}  // namespace

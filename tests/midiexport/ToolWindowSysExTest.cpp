// The tool window's event list reads system-exclusive and sequencer-specific events as text.
#include <gtest/gtest.h>
#include <QTableView>
#include <QTest>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "shell/UnitMain.h"
#include "tests/TestSupport.h"
#include "ui/ScriptedDialogService.h"

namespace {

using test_support::kDeadlineMs;

// Each test writes data bytes straight into events of track 0, refills the list and reads column 4
// back from the view's model.
class ToolWindowSysEx : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override { FormMidiFile->MNew->trigger(); }
  void TearDown() override { FormMidiFile->hide(); }

  // Adds an event before the end of track and gives it its data bytes.
  static void Append(uint8_t status, uint8_t parm, std::vector<uint8_t> data) {
    // The last row is the end of track. AddEvent inserts before the current row, so the new event
    // is second to last in Data.
    FormMidiFile->Events.SetRow(FormMidiFile->Events.RowCount() - 1);
    FormMidiFile->AddEvent(status, parm);
    auto& events = FormMidiFile->Chunks[0].Data;
    midiseq::Command& e = events[events.size() - 2];
    // The length is taken before the move, which empties data of its bytes.
    e.Len = data.size();
    e.DataArray = std::move(data);
  }
  static QString Cell(int row, int col) {
    const QAbstractItemModel* m = FormMidiFile->EventsView->model();
    return m->data(m->index(row, col)).toString();
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(ToolWindowSysEx, ShownOffscreenEachBlockReadsAsItsDevice) {
  // The Roland checksum brings address plus data to a multiple of 128: 40h + 00h + 7Fh + 00h =
  // BFh, and BFh + 41h = 100h.
  Append(0xF0, 0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
  Append(0xF0, 0, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
  Append(0xF0, 0, {0x41, 0x10, 0x16, 0x12, 0x20, 0x00, 0x00, 'H', 'E', 'L', 'L', 'O', 0x6C, 0xF7});
  // The value byte is 20 in decimal, yet its expected text is 12.
  Append(0xF7, 0, {0x00, 0x00, 0x3F, 0x00, 0x03, 20, 0xF7});
  Append(0xFF, 0x7F, {0x00, 0x00, 0x3F, 0x00, 0x02, 0x01});
  Append(0xF0, 0, {0x33, 0x01, 0xF7});
  // Append sets the bytes after AddEvent has run, so the list is filled again from track 0.
  FormMidiFile->FillEvents(0);
  FormMidiFile->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMidiFile, kDeadlineMs));

  EXPECT_EQ(Cell(1, 4).toStdString(),
            "Roland SCC-1/SC-88, device = 10h, write to 40007F data 00, checksum ok");
  // The first byte gives the manufacturer's name; the rest is printed in hex, the closing F7
  // included.
  EXPECT_EQ(Cell(2, 4).toStdString(), "Manufacturer = Universal Non-Real Time, data = 7F0901F7");
  EXPECT_EQ(Cell(3, 4).toStdString(), "Roland MT-32, write LCD: \"HELLO\", checksum ok");
  EXPECT_EQ(Cell(4, 4).toStdString(), "Ad Lib, pitch bend multiplier = 12");
  EXPECT_EQ(Cell(5, 4).toStdString(), "Sequencer-Specific: Ad Lib, card mode = percussive");
  EXPECT_EQ(Cell(6, 4).toStdString(), "Manufacturer = Clavia Digital Instruments, data = 01F7");
}

}  // namespace

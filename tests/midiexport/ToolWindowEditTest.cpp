// The tool window's event editing and search, reached through its buttons, menu entries and
// the editing panel's controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "shell/UnitMain.h"
#include "tests/TestSupport.h"
#include "tests/midiexport/MidiBytes.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"

namespace {

using midiseq::Command;
using namespace midiseq_test;

using test_support::kDeadlineMs;

// Appends an event before the end of track of the selected track and gives it back.
Command& Append(uint8_t status, uint8_t parm = 0) {
  // Row 0 is the heading, so the last row is the end of track. AddEvent inserts before the
  // selected row, which leaves the new event second to last. The returned reference points into
  // the vector and holds only until the next insertion.
  FormMidiFile->Events.SetRow(FormMidiFile->Events.RowCount() - 1);
  FormMidiFile->AddEvent(status, parm);
  auto& data = FormMidiFile->Chunks[size_t(FormMidiFile->TrkCh.ItemIndex)].Data;
  return data[data.size() - 2];
}

void SetText(Command& e, const QByteArray& text) {
  // Len goes along with the text and counts its bytes, so the two have to be set together.
  e.DataString = text;
  e.Len = uint64_t(text.size());
}

void SetValue(Command& e, uint8_t value, uint64_t ticks = 0) {
  e.BParm2 = value;
  e.Ticks = ticks;
}

// Notes of one key after another, each sounding `length` ticks, the next one `gap` ticks
// after the previous note-off; the key list repeats.
void AppendNotes(const std::vector<uint8_t>& keys, uint8_t velocity, uint64_t length,
                 uint64_t gap) {
  for (uint8_t key : keys) {
    // Fill in the note-on completely before the next Append, because that insertion may move the
    // vector's elements and leave this reference dangling.
    Command& on = Append(0x90);
    on.BParm1 = key;
    SetValue(on, velocity, gap);
    Command& off = Append(0x80);
    off.BParm1 = key;
    // Ticks are counted from the previous event, so the note-off's own delta is the length of the
    // note. With length 96 and gap 96, each key takes up 192 ticks.
    SetValue(off, 0, length);
  }
}

// A song of the shape the export gives: the conductor track, four melodic tracks with their
// header events on channels 2 to 5 (notes on two of them, a chord on a third) and the drum
// track on channel 10, every event put in through the window's editor.
void BuildExportShapedSong() {
  // A new song starts with one track that holds only its end of track, so the six events below go
  // to the conductor and make it seven long.
  FormMidiFile->MNew->trigger();
  Append(0xFF, 0x21);
  SetText(Append(0xFF, 0x03), "Untitled song");
  SetText(Append(0xFF, 0x02), "(c) Someone");
  // In a standard MIDI time signature the second byte is a power of two, so 4 and 2 mean 4/4.
  Append(0xFF, 0x58).DataArray = {4, 2, 24, 8};
  Append(0xFF, 0x59);
  // The tempo is in microseconds per quarter note: 60,000,000 / 461538 is about 130 beats a
  // minute.
  Append(0xFF, 0x51).Value = 461538;

  const char* names[] = {"Acoustic Grand Piano", "Acoustic Guitar (nylon)",
                         "String Ensemble 1 chord", "Acoustic Bass", "Percussion"};
  // Here t is the track's index in Chunks, where 0 is the conductor, so the name of track t is
  // names[t - 1].
  for (int t = 1; t <= 5; ++t) {
    FormMidiFile->TrackName = QString::fromLatin1(names[t - 1]);
    FormMidiFile->BAddTrack->click();
    FormMidiFile->TrackName.clear();
    // Append writes to the track that TrkCh selects, so the new track must be selected before any
    // event is added.
    FormMidiFile->SetTrkChIndex(t);
    Append(0xFF, 0x21);
    SetText(Append(0xFF, 0x03), names[t - 1]);
    if (t == 5) {
      // The drum hits: note-ons on channel 10, each switched off by the next hit's note-off.
      auto& data = FormMidiFile->Chunks[5].Data;
      // Twelve hits 48 ticks apart: key 36 on hits 0, 3, 6 and 9, key 42 on the other eight. The
      // note-off has delta 0, so it adds no time and the last hit falls at tick 11 * 48 = 528.
      for (int hit = 0; hit < 12; ++hit) {
        const uint8_t key = hit % 3 == 0 ? 36 : 42;
        Command& on = Append(0x99);
        // The status is written again after the insertion so that the event is on channel 10 (low
        // nibble 9), whatever channel the editor gave it.
        on.Status = 0x99;
        on.BParm1 = key;
        SetValue(on, 126, hit == 0 ? 0 : 48);
        Command& off = Append(0x89);
        off.Status = 0x89;
        off.BParm1 = key;
        SetValue(off, 0, 0);
      }
      // Two header events, twelve pairs of on and off, and the end of track make 27. A failed
      // ASSERT leaves only this function; the test that called it goes on.
      ASSERT_EQ(data.size(), 2u + 24u + 1u);
      break;
    }
    // The programs come out as 8, 16, 48 and 32 for tracks 1 to 4.
    Append(0xC0).BParm1 = uint8_t(t == 3 ? 48 : t * 8);
    SetValue(Append(0xB0, 7), 127);
    SetValue(Append(0xB0, 10), 63);
    SetValue(Append(0xB0, 11), 127);
    SetValue(Append(0xB0, 91), 100, 1);
    Append(0xB0, 93);
    if (t == 1) AppendNotes({60, 62, 64, 65, 67, 69, 71, 72}, 126, 48, 0);
    if (t == 3) {
      // Major triads on 60, 65 and 67: three times three keys give the nine note-ons that the
      // search test counts on this track.
      for (uint8_t root : {60, 65, 67}) {
        for (uint8_t key : {root, uint8_t(root + 4), uint8_t(root + 7)}) {
          Command& on = Append(0x90);
          on.BParm1 = key;
          SetValue(on, 110, 0);
        }
        for (uint8_t key : {root, uint8_t(root + 4), uint8_t(root + 7)}) {
          Command& off = Append(0x80);
          off.BParm1 = key;
          // Only the first note-off of a chord carries the 193 ticks. The other two have delta 0
          // and so end at the same tick; giving each of them 193 would stagger the releases.
          SetValue(off, 0, key == root ? 193 : 0);
        }
      }
    }
    if (t == 4) AppendNotes({36, 43, 41, 36}, 120, 96, 96);
  }
  // Leave the conductor selected, so that a test starts from a known track.
  FormMidiFile->SetTrkChIndex(0);
}

// The tests share one FormMidiFile, so each starts with a new song and hides what it showed. The
// scripted dialog service is a member and therefore new for every test; its modalTexts tell
// whether a message box came up.
class ToolWindowEdit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The windows are made once for the process. Another suite may have created them already,
    // which a set FormMain shows.
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override { FormMidiFile->MNew->trigger(); }
  void TearDown() override {
    FormMidiFile->PanelMidiEditBox->hide();
    FormMidiFile->hide();
  }

  static void Show() {
    FormMidiFile->show();
    // Mouse clicks and cell positions need a window that is really on screen. A failure here ends
    // Show only, not the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMidiFile, kDeadlineMs));
  }
  // Clicks a cell of the event list as the user does, scrolling it into view first.
  static void ClickCell(int row, int col) {
    QTableView* view = FormMidiFile->EventsView;
    const QModelIndex index = view->model()->index(row, col);
    // visualRect gives viewport coordinates, so the cell has to be scrolled into view before its
    // centre can be clicked.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  }
  static QString Cell(int row, int col) {
    // The text is read from the model, so the cell need not be visible. Row 0 is the heading, and
    // event i of the track is on row i + 1.
    const QAbstractItemModel* m = FormMidiFile->EventsView->model();
    return m->data(m->index(row, col)).toString();
  }
  static QString Path(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QLatin1String(name));
  }
  ui::ScriptedDialogService dialogs;
};

TEST_F(ToolWindowEdit, EditEventOnEveryEventOfASongLeavesItUnchanged) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  BuildExportShapedSong();
  ASSERT_EQ(FormMidiFile->Chunks.size(), 6u);
  ASSERT_TRUE(FormMidiFile->SaveFile(Path(dir, "before.mid")));
  // A copy by value, since the edits below work on FormMidiFile->Chunks itself.
  const midiseq::ChunkList song = FormMidiFile->Chunks;

  Show();
  int edits = 0;
  for (int t = 0; t < int(song.size()); ++t) {
    FormMidiFile->TrkChBox->setCurrentIndex(t);
    ASSERT_EQ(FormMidiFile->TrkCh.ItemIndex, t);
    const int rows = int(song[size_t(t)].Data.size());
    // Rows start at 1 to pass over the heading, hence row - 1 for the index into Data. The end of
    // track is edited too.
    for (int row = 1; row <= rows; ++row) {
      ClickCell(row, 3);
      ASSERT_EQ(FormMidiFile->Events.Row, row);
      ASSERT_TRUE(FormMidiFile->BEditEvnt->isEnabled());
      // Each click takes the event through the panel and back into the song. The song holds only
      // values that survive this; a switch controller with value 100, for instance, would come
      // back as 127.
      FormMidiFile->BEditEvnt->click();
      ++edits;
      // Comparing after each edit names the first event that changed, which the comparison of the
      // whole song below could not do.
      EXPECT_EQ(FormMidiFile->Chunks[size_t(t)].Data[size_t(row - 1)],
                song[size_t(t)].Data[size_t(row - 1)])
          << "track " << t << " row " << row << ": " << FormMidiFile->BtnEditModeText.toStdString();
    }
  }
  // The song has 7 + 25 + 9 + 27 + 17 + 27 = 112 events. The bound makes sure that the loops
  // really ran over them.
  EXPECT_GT(edits, 100);
  EXPECT_EQ(FormMidiFile->Chunks, song);
  ASSERT_TRUE(FormMidiFile->SaveFile(Path(dir, "after.mid")));
  // The saved files are compared as hex text, so that a difference can be read in the failure
  // message.
  EXPECT_EQ(ToHex(ReadAll(Path(dir, "after.mid"))), ToHex(ReadAll(Path(dir, "before.mid"))));
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindowEdit, FindNextWalksTheNoteOnsOfASongInOrder) {
  BuildExportShapedSong();
  std::vector<std::pair<int, int>> noteOns;  // track and row
  // The expected matches come straight from the data, in track and then row order. Shifting the
  // status right by four drops the channel, so the drum hits at 0x99 count as well.
  for (size_t t = 0; t < FormMidiFile->Chunks.size(); ++t) {
    const auto& data = FormMidiFile->Chunks[t].Data;
    for (size_t i = 0; i < data.size(); ++i)
      if ((data[i].Status >> 4) == 9) noteOns.emplace_back(int(t), int(i) + 1);
  }
  ASSERT_EQ(noteOns.size(), 8u + 9u + 4u + 12u);

  Show();
  // From the heading row of the first track the search has every event still ahead of it.
  ClickCell(0, 3);
  // The criteria are set up from scratch, because the window outlives the tests. evnt is the high
  // nibble of the status, and with both operators at 0 a note-on matches whatever its key and
  // velocity.
  FormMidiFile->SearchEvent = midiseq::TSearchEvent{};
  FormMidiFile->SearchEvent.evnt = 9;
  FormMidiFile->SearchEvent.v1Op = FormMidiFile->SearchEvent.v2Op = 0;
  EXPECT_FALSE(FormMidiFile->MFindNext->isEnabled());
  FormMidiFile->MFind->trigger();
  EXPECT_TRUE(FormMidiFile->MFindNext->isEnabled());
  std::vector<std::pair<int, int>> found;
  // The log line ends the walk. The size limit stops a search that never completes after one match
  // too many, and the comparison with noteOns then fails instead of the test hanging.
  while (FormMidiFile->Log.last() != "[*] Search complete." && found.size() <= noteOns.size()) {
    found.emplace_back(FormMidiFile->TrkCh.ItemIndex, FormMidiFile->Events.Row);
    // The window shows the match: its track in the chooser and its row selected.
    EXPECT_EQ(FormMidiFile->TrkChBox->currentIndex(), found.back().first);
    EXPECT_EQ(FormMidiFile->EventsView->currentIndex().row(), found.back().second);
    EXPECT_TRUE(Cell(found.back().second, 3) == "Note On");
    FormMidiFile->MFindNext->trigger();
  }
  EXPECT_EQ(found, noteOns);
  // Nothing further: the last match stays selected.
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, noteOns.back().first);
  EXPECT_EQ(FormMidiFile->Events.Row, noteOns.back().second);
  const midiseq::ChunkList song = FormMidiFile->Chunks;
  // With the search exhausted, Replace must leave the song as it is, although a note-on is still
  // selected.
  FormMidiFile->MReplace->trigger();
  EXPECT_EQ(FormMidiFile->Chunks, song);
}

TEST_F(ToolWindowEdit, MoveEntriesAndButtonsMoveTheClickedEvent) {
  // Row 1 is the volume with delta 10, row 2 the panning with delta 20, and row 3 the end of
  // track.
  SetValue(Append(0xB0, 7), 100, 10);
  SetValue(Append(0xB0, 10), 20, 20);
  Show();
  ClickCell(2, 3);
  FormMidiFile->MMoveUp->trigger();
  EXPECT_EQ(Cell(1, 3), "Control: Panning");
  // The delta travels with its event; it is not recalculated to keep the event's absolute time.
  EXPECT_EQ(Cell(1, 1), "20");
  EXPECT_EQ(FormMidiFile->EventsView->currentIndex().row(), 1);
  // Row 1 is the highest place an event can take, since the heading is above it.
  EXPECT_FALSE(FormMidiFile->BMoveUp->isEnabled());
  FormMidiFile->BMoveDown->click();
  EXPECT_EQ(Cell(2, 3), "Control: Panning");
  EXPECT_EQ(FormMidiFile->Events.Row, 2);
  FormMidiFile->MMoveDown->trigger();
  // The move goes on past the end of track to row 3, the last row, from where there is no way
  // further down.
  EXPECT_EQ(Cell(3, 3), "Control: Panning");
  EXPECT_FALSE(FormMidiFile->MMoveDown->isEnabled());
}

TEST_F(ToolWindowEdit, TheEditedEventShowsInThePanelsControls) {
  // These are the characters 0 to 9 without a closing F7. The edit adds F7 to the stored data,
  // while the two memos show the data without it, eight bytes to a line.
  Append(0xF0).DataArray = {48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
  Show();
  ClickCell(1, 3);
  FormMidiFile->MEditEvnt->trigger();
  auto* caption = FormMidiFile->PanelControl<QPushButton>("BtnEditMode");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->text(), "Event: Exclusive");
  EXPECT_TRUE(Cell(1, 4).endsWith("3839F7")) << Cell(1, 4).toStdString();  // refilled
  EXPECT_EQ(FormMidiFile->Chunks[0].Data[0].DataArray.back(), 0xF7);

  auto* hex = FormMidiFile->PanelControl<QPlainTextEdit>("HexMemo");
  auto* chars = FormMidiFile->PanelControl<QPlainTextEdit>("CharMemo");
  ASSERT_TRUE(hex && chars);
  EXPECT_EQ(hex->toPlainText(), "30 31 32 33 34 35 36 37\n38 39 ");
  EXPECT_EQ(chars->toPlainText(), "01234567\n89");

  // A click on the space at column 5 of line 1 puts the caret on the next pair.
  FormMidiFile->PanelMidiEditBox->setGeometry(0, 0, 1000, 2000);
  FormMidiFile->PanelMidiEditBox->show();
  hex->setMinimumSize(400, 120);
  // The layout has to be applied now, since cursorRect below depends on the final size of the
  // memo.
  FormMidiFile->PanelMidiEditBox->layout()->activate();
  QTextCursor at(hex->document());
  at.setPosition(24 + 5);
  const QPoint space = hex->cursorRect(at).center() + QPoint(1, 0);
  QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, space);
  EXPECT_EQ(hex->textCursor().blockNumber(), 1);
  EXPECT_EQ(hex->textCursor().positionInBlock(), 6);
  at.setPosition(8);
  QTest::mouseClick(chars->viewport(), Qt::LeftButton, {}, chars->cursorRect(at).center());
  EXPECT_EQ(chars->textCursor().blockNumber(), 1);
  EXPECT_EQ(chars->textCursor().positionInBlock(), 0);

  // The key value's own change names the kind of key.
  auto* keyVal = FormMidiFile->PanelControl<ui::TSpinBox>("KeyVal");
  auto* keyMsg = FormMidiFile->PanelControl<QLabel>("KeyMsg");
  ASSERT_TRUE(keyVal && keyMsg);
  // Setting the value on the widget itself sends its change signal, which runs the panel's
  // handler. Negative counts are flats, positive ones sharps.
  keyVal->setValue(-2);
  EXPECT_EQ(keyMsg->text(), "flat(s)");
  keyVal->setValue(3);
  EXPECT_EQ(keyMsg->text(), "sharp(s)");
  EXPECT_EQ(FormMidiFile->PanelMidiEdit.KeyVal.Value, 3);
}

TEST_F(ToolWindowEdit, PanelControlsRunTheirHandlers) {
  midiedit::EditPanel& p = FormMidiFile->PanelMidiEdit;
  auto* ppqn = FormMidiFile->PanelControl<QRadioButton>("DResPPQN");
  auto* tpf = FormMidiFile->PanelControl<QRadioButton>("DResTPF");
  auto* smpte = FormMidiFile->PanelControl<ui::TSpinBox>("DSMPTE");
  ASSERT_TRUE(ppqn && tpf && smpte);
  // Start with the SMPTE field enabled; otherwise its being disabled by the click further down
  // would prove nothing.
  FormMidiFile->DResPPQNClick(1);
  FormMidiFile->ShowModel();
  ASSERT_TRUE(smpte->isEnabled());
  // Only the ticks-per-quarter button is bound to the division handler.
  tpf->click();
  EXPECT_TRUE(tpf->isChecked());
  EXPECT_FALSE(ppqn->isChecked());
  EXPECT_TRUE(smpte->isEnabled());
  ppqn->click();
  EXPECT_TRUE(ppqn->isChecked());
  EXPECT_FALSE(tpf->isChecked());
  EXPECT_FALSE(smpte->isEnabled());
  // A division in ticks per quarter note has 15 bits in a MIDI file, which gives 32767 as its
  // maximum.
  EXPECT_EQ(p.DVal.Max, 32767);

  // The find fields' first value sets up the second.
  p.EType.SetItemIndex(7);  // System
  FormMidiFile->ETypeChange();
  FormMidiFile->ShowModel();
  auto* eVal1 = FormMidiFile->PanelControl<ui::TComboBox>("EVal1");
  auto* eVal2 = FormMidiFile->PanelControl<ui::TComboBox>("EVal2");
  auto* eText = FormMidiFile->PanelControl<QLineEdit>("EText");
  ASSERT_TRUE(eVal1 && eVal2 && eText);
  // Value 15 completes the status to 0xFF, a meta event, so the second list offers the 128 meta
  // types.
  eVal1->setCurrentIndex(15);
  EXPECT_EQ(eVal2->count(), 128);
  EXPECT_EQ(eVal2->currentText(), "1: Text");
  EXPECT_TRUE(eText->isEnabled());
  // 0x51 is the tempo, which has no text to search for, so the text field is switched off.
  eVal2->setCurrentIndex(0x51);
  EXPECT_FALSE(eText->isEnabled());
}

TEST_F(ToolWindowEdit, EditEventDoesNothingOnTheHeadingRow) {
  SetValue(Append(0xB0, 64), 100);
  Show();
  ClickCell(0, 3);
  const midiseq::ChunkList before = FormMidiFile->Chunks;
  // Row 0 has no event behind it, so the click must neither change anything nor reach for an index
  // of -1.
  FormMidiFile->BEditEvnt->click();
  EXPECT_EQ(FormMidiFile->Chunks, before);
  ClickCell(1, 3);
  FormMidiFile->BEditEvnt->click();
  EXPECT_EQ(FormMidiFile->Chunks[0].Data[0].BParm2, 127);  // a switch is either off or on
  EXPECT_EQ(FormMidiFile->PanelControl<QPushButton>("BtnEditMode")->text(), "Event: Sustain SW");
}

}  // namespace

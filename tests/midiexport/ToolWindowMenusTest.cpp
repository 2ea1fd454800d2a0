// The tool window's menus worked as a user works them, offscreen, on a song laid out as the
// export lays it out: the menu buttons, the insert-event menu and its keys, the clipboard menu
// of the event list, the convert and view-profile entries and the reports of the Actions menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "midiexport/sequence/model/InsertMenu.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "tests/TestSupport.h"
#include "tests/midiexport/ExportSong.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

using namespace midiseq_test;

using test_support::kDeadlineMs;

// Every test gets a freshly built song in the one shared window. The window must be active and not
// merely visible, because the key tests and Paste depend on where the focus is.
class ToolWindowMenus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
    // The start-up would show the main window at some moment and take the activation.
    FormStart->TimerStart->SetEnabled(false);
  }
  void SetUp() override {
    FormMidiFile->MNew->trigger();
    // The builder takes the way to add a track as a callback, so that tracks are added here
    // through the window's own button.
    BuildExportSong(*FormMidiFile, [] { FormMidiFile->BAddTrack->click(); });
    FormMidiFile->show();
    FormMidiFile->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormMidiFile, kDeadlineMs));
    // Brings the widgets up to date with the song before a test reads cells or clicks on them.
    FormMidiFile->ShowModel();
  }
  void TearDown() override { FormMidiFile->hide(); }

  static QTableView* View() { return FormMidiFile->EventsView; }
  static QString Cell(int row, int col) {
    const QAbstractItemModel* m = View()->model();
    return m->data(m->index(row, col)).toString();
  }
  static int Rows() { return View()->model()->rowCount(); }
  static void ClickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton) {
    const QModelIndex index = View()->model()->index(row, col);
    // The rectangle is asked for after scrolling, because it is relative to the viewport and would
    // otherwise lie outside it.
    View()->scrollTo(index);
    const QRect cell = View()->visualRect(index);
    QTest::mouseClick(View()->viewport(), button, {}, cell.center());
  }
  // A right click on a cell: the press selects it, then the context menu is asked for.
  static void RightClickCell(int row, int col) {
    ClickCell(row, col, Qt::RightButton);
    const QPoint at = View()->visualRect(View()->model()->index(row, col)).center();
    // QTest's mouse click does not produce a context menu event; normally the platform sends it.
    // So it is made here, with the position both in the viewport and on the screen.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, View()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(View()->viewport(), &menu);
  }
  static void PickTrack(int t) { FormMidiFile->TrkChBox->setCurrentIndex(t); }
  static std::vector<midiseq::Command>& Track(int t) {
    // The reference is to the live track. Inserting, cutting or converting may move its elements,
    // so positions are kept as indexes and not as iterators.
    return FormMidiFile->Chunks[size_t(t)].Data;
  }
  static QString LogText() { return FormMidiFile->LogMemo->toPlainText(); }
  // Opens a menu from its button and runs one of its entries as a click on it does.
  static void Choose(ui::TSpeedButton* button, QMenu* menu, QAction* entry) {
    button->click();
    // The popup has to be seen open before it is closed. If it never appears, the ASSERT leaves
    // this helper without running the entry, and the checks in the test fail as well.
    ASSERT_TRUE(test_support::SpinUntil([menu] { return menu->isVisible(); }));
    menu->close();
    // The action is triggered directly, which does nothing if it is disabled, just as with a
    // click.
    entry->trigger();
  }

  ui::ScriptedDialogService dialogs;
};

TEST_F(ToolWindowMenus, EachMenuButtonOpensItsPopupJustBelowItself) {
  // Ties a button to the popup it must open and to the caption it must show.
  struct Case {
    ui::TSpeedButton* button;
    QMenu* menu;
    const char* caption;
  };
  const Case cases[] = {
      {FormMidiFile->SpBtnMenuFile, FormMidiFile->PopMainFile, "File"},
      {FormMidiFile->SpBtnMenuEdit, FormMidiFile->PopMainEdit, "Edit"},
      {FormMidiFile->SpBtnMenuTrack, FormMidiFile->PopMainTrack, "Track"},
      {FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, "Actions"},
      {FormMidiFile->SpBtnMenuSettings, FormMidiFile->PopMainSettings, "Settings"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.button->text(), c.caption);
    ASSERT_TRUE(c.button->isEnabled());
    c.button->click();
    ASSERT_TRUE(test_support::SpinUntil([&c] { return c.menu->isVisible(); }));
    // The popup's corner belongs 30 pixels below the button's top left corner, in screen
    // coordinates.
    EXPECT_EQ(c.menu->pos(), c.button->mapToGlobal(QPoint(0, 30)));
    c.menu->close();
  }
  // The device entries read as this system's, and "Internal synth" stays off.
  QStringList settings;
  for (QAction* a : FormMidiFile->PopMainSettings->actions()) settings << a->text();
  // The list is compared as a whole, so an additional entry or another order fails too.
  EXPECT_EQ(settings, (QStringList{"Event view profile", "MIDI Output", "MIDI Input",
                                   "MIDI I/O options", "Loop song"}));
  EXPECT_EQ(FormMidiFile->MWin32->title(), "System MIDI");
  EXPECT_EQ(FormMidiFile->MW32Mapper->text(), "Default device");
  EXPECT_EQ(FormMidiFile->MInWin32->title(), "System MIDI");
  EXPECT_FALSE(FormMidiFile->MSynth->isEnabled());
}

// The entries in the order of the menu's tree, submenus depth first.
void Leaves(const QMenu* menu, std::vector<std::pair<QString, QString>>& out) {
  // An entry that opens a submenu is not put out itself, only what lies inside it. The order is
  // thus the one in which a reader goes down the opened tree.
  for (QAction* a : menu->actions()) {
    if (a->menu())
      Leaves(a->menu(), out);
    else
      out.emplace_back(a->objectName(), a->text());
  }
}

QStringList Names(const QMenu* menu) {
  QStringList names;
  // Only the menu's own level is listed; a submenu appears under the name of its entry.
  for (QAction* a : menu->actions()) names << a->objectName();
  return names;
}

TEST_F(ToolWindowMenus, TheInsertMenuHoldsItsTableInTheTreesOrder) {
  std::vector<std::pair<QString, QString>> leaves;
  Leaves(FormMidiFile->PopEvnt, leaves);
  // The sizes must agree before the loop, which uses the same index for the leaves and the table.
  ASSERT_EQ(leaves.size(), size_t(midiseq::kInsertItemCount));
  for (size_t i = 0; i < leaves.size(); ++i) {
    EXPECT_EQ(leaves[i].first, midiseq::kInsertItems[i].Name);
    EXPECT_EQ(leaves[i].second, midiseq::kInsertItems[i].Caption);
  }
  // The numbers in the names are status bytes in decimal: 144 is 0x90, 128 is 0x80 and 224 is
  // 0xE0.
  EXPECT_EQ(Names(FormMidiFile->PopEvnt),
            (QStringList{"Evnt144", "Evnt128", "Evnt224", "Evnt192", "Evnt176", "Evnt160",
                         "Evnt208", "Evnt240"}));
  // A submenu and the entry that opens it carry the same object name, so the type given to
  // findChild decides which one is found.
  const auto* control = FormMidiFile->PopEvnt->findChild<QMenu*>("Evnt176");
  EXPECT_EQ(control->title(), "Control Change");
  EXPECT_EQ(Names(control), (QStringList{"MSB", "LSB", "Switch", "SoundControl1", "Effects1",
                                         "DataEntry1", "MidiDevice1", "NonStandard1", "Other1"}));
  const auto* system = FormMidiFile->PopEvnt->findChild<QMenu*>("Evnt240");
  EXPECT_EQ(Names(system).first(), "MSystem15");
  EXPECT_EQ(system->findChild<QMenu*>("MSystem15")->title(), "Meta Event");
}

TEST_F(ToolWindowMenus, TheAddButtonOpensTheInsertMenuFromTheEventColumnAndAnEntryInserts) {
  PickTrack(1);
  const size_t before = Track(1).size();
  ClickCell(Rows() - 1, 0);  // the end of track, outside the event column
  FormMidiFile->BAddEvnt->click();
  // Outside the event column the button must not open the menu. The same row is then tried in
  // column 3, so only the column makes the difference.
  EXPECT_FALSE(FormMidiFile->PopEvnt->isVisible());
  ClickCell(Rows() - 1, 3);
  FormMidiFile->BAddEvnt->click();
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMidiFile->PopEvnt->isVisible(); }));
  EXPECT_EQ(FormMidiFile->PopEvnt->pos(), FormMidiFile->BAddEvnt->mapToGlobal(QPoint(0, 30)));
  FormMidiFile->PopEvnt->close();
  FormMidiFile->PopEvnt->findChild<QAction*>("Other1")->trigger();
  FormMidiFile->PopEvnt->findChild<QAction*>("MMetaOther")->trigger();

  // Both entries go in before the selected end of track. That stood at index before - 1, so the
  // controller is now there, the meta event at before, and the end of track at before + 1.
  ASSERT_EQ(Track(1).size(), before + 2);
  const midiseq::Command& controller = Track(1)[before - 1];
  // The low nibble is 1: the new event takes the channel of the track it goes into.
  EXPECT_EQ(controller.Status, 0xB1);
  EXPECT_EQ(controller.BParm1, 9);
  EXPECT_EQ(controller.BParm2, 0);
  EXPECT_EQ(Track(1)[before].BParm1, 0x09);
  EXPECT_TRUE(midiseq::IsEndOfTrack(Track(1).back()));
  // With the heading there are before + 3 rows, so Rows() - 3 is row before, which shows index
  // before - 1, the controller.
  EXPECT_EQ(Cell(Rows() - 3, 3), "Control: Undefined [09]");
  // The selection stays on the end of track, so further inserts line up in the order they are
  // made.
  EXPECT_EQ(FormMidiFile->EventsView->currentIndex().row(), Rows() - 1);
}

TEST_F(ToolWindowMenus, CtrlOneToFiveInsertTheirEventsInOrder) {
  PickTrack(2);
  ClickCell(Rows() - 1, 3);
  const size_t before = Track(2).size();
  // Each key inserts before the selected end of track and leaves it selected, so the five events
  // follow one another from index before - 1 to before + 3.
  for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5})
    QTest::keyClick(FormMidiFile->EventsView, key, Qt::ControlModifier);
  ASSERT_EQ(Track(2).size(), before + 5);
  // The low nibble 2 is the channel of the track. Keys 4 and 5 both make a controller and differ
  // only in its number, 7 and 10, checked below.
  const std::vector<uint8_t> statuses = {0x92, 0x82, 0xC2, 0xB2, 0xB2};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Track(2)[before - 1 + i].Status, statuses[i]) << i;
  EXPECT_EQ(Track(2)[before + 2].BParm1, 7);
  EXPECT_EQ(Track(2)[before + 3].BParm1, 10);
  EXPECT_EQ(Cell(Rows() - 2, 3), "Control: Panning");
}

TEST_F(ToolWindowMenus, AnInsertedEventTakesNothingOfTheEventItGoesBefore) {
  // As Extended MIDI a note-on holds its note's length, which a new note must not take over.
  Choose(FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, FormMidiFile->MFormat[1]);
  ASSERT_EQ(FormMidiFile->EventProfile, "xmi");
  // A note-on with a length is needed, as only there could a leftover length show up in the new
  // event.
  const auto at = std::find_if(Track(0).begin(), Track(0).end(), [](const midiseq::Command& e) {
    return (e.Status & 0xF0) == 0x90 && e.Len > 0;
  });
  ASSERT_NE(at, Track(0).end());
  // The index and a copy are taken now, because the insertion makes the iterator invalid.
  const int note = int(at - Track(0).begin());
  const midiseq::Command before = *at;
  // Index note is on row note + 1. The new event takes over that index and pushes the old one to
  // note + 1.
  ClickCell(note + 1, 3);
  QTest::keyClick(FormMidiFile->EventsView, Qt::Key_1, Qt::ControlModifier);
  ASSERT_EQ(Track(0)[size_t(note) + 1], before);
  midiseq::Command made = Track(0)[size_t(note)];
  EXPECT_EQ(made.Status & 0xF0, 0x90);
  // Key 48 and velocity 127 are what a new note starts with. Length, value and time stay at zero
  // rather than coming from the neighbour.
  EXPECT_EQ(made.BParm1, 48);
  EXPECT_EQ(made.BParm2, 127);
  EXPECT_EQ(made.Len, 0u);
  EXPECT_EQ(made.Value, 0);
  EXPECT_EQ(made.Ticks, 0u);

  // A pitch bend before the song's name from the menu: its centre, and no name bytes.
  const auto name = std::find_if(Track(0).begin(), Track(0).end(), [](const midiseq::Command& e) {
    return e.Status == 0xFF && e.BParm1 == 0x03 && !e.DataString.isEmpty();
  });
  ASSERT_NE(name, Track(0).end());
  const int row = int(name - Track(0).begin()) + 1;
  ClickCell(row, 3);
  FormMidiFile->BAddEvnt->click();
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMidiFile->PopEvnt->isVisible(); }));
  FormMidiFile->PopEvnt->close();
  FormMidiFile->PopEvnt->findChild<QAction*>("Evnt224")->trigger();
  made = Track(0)[size_t(row) - 1];
  EXPECT_EQ(made.Status & 0xF0, 0xE0);
  // A pitch bend has 14 bits, 0 to 16383, and 8192 is the middle, where the pitch is unchanged.
  EXPECT_EQ(made.Value, 8192);
  EXPECT_EQ(made.BParm1, 0);
  EXPECT_EQ(made.BParm2, 0);
  EXPECT_EQ(made.Len, 0u);
  EXPECT_TRUE(made.DataArray.empty());
  EXPECT_TRUE(made.DataString.isEmpty());
}

TEST_F(ToolWindowMenus, TheEventListsMenuCopiesPastesAndCopiesText) {
  PickTrack(1);  // program, volume, pan, then the melody's notes
  // Three set-up events come first, so row 4, index 3, is the first note.
  ASSERT_EQ(Cell(4, 3), "Note On");
  // The deltas are noted before anything is pasted, since the indexes shift afterwards.
  const uint64_t firstNoteDelta = Track(1)[3].Ticks;
  const uint64_t secondDelta = Track(1)[4].Ticks;
  RightClickCell(4, 3);
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMidiFile->PopEdit->isVisible(); }));
  FormMidiFile->PopEdit->close();
  ASSERT_TRUE(FormMidiFile->PCopy->isEnabled());
  FormMidiFile->PCopy->trigger();
  // The count in the log confirms that the right click had selected the one event to copy.
  EXPECT_TRUE(LogText().endsWith("[*] 1 events in buffer."));
  EXPECT_TRUE(FormMidiFile->MPaste->isEnabled());

  // Pasted before the event on row 5, twice: the buffer stays.
  const size_t before = Track(1).size();
  ClickCell(5, 3);
  FormMidiFile->SpBtnMenuEdit->click();
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMidiFile->PopMainEdit->isVisible(); }));
  FormMidiFile->PopMainEdit->close();
  // The menu bar's Paste and the list's own Paste share one buffer. The selection stays on the
  // event that was pushed down, so the second copy lands behind the first, at index 5.
  FormMidiFile->MPaste->trigger();
  FormMidiFile->PPaste->trigger();
  ASSERT_EQ(Track(1).size(), before + 2);
  EXPECT_EQ(Track(1)[4], Track(1)[3]);
  EXPECT_EQ(Track(1)[5], Track(1)[3]);
  // The event pasted before has moved from index 4 to 6 and keeps its own delta; pasting adds time
  // and does not make up for it.
  EXPECT_EQ(Track(1)[6].Ticks, secondDelta);
  // The old number of events, two copies and the heading row.
  EXPECT_EQ(Rows(), int(before) + 3);
  EXPECT_EQ(Cell(5, 3), "Note On");

  // With the focus elsewhere Paste does nothing.
  FormMidiFile->TrkChBox->setFocus();
  FormMidiFile->MPaste->trigger();
  EXPECT_EQ(Track(1).size(), before + 2);

  // Copying as text depends on the cell and not on the event: column 3 gives its name, column 1
  // its delta.
  ClickCell(4, 3);
  FormMidiFile->PCopyText->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Note On");
  ClickCell(4, 1);
  FormMidiFile->PCopyText->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::number(firstNoteDelta));

  // Cut takes the selected event and keeps the times of the ones after it.
  Track(1)[4].Ticks = 7;
  // The delta was written straight into the data, so the list has to be refreshed before the next
  // click.
  FormMidiFile->ShowModel();
  // If the cut event waited 7 ticks, the next one must wait its own delta plus 7, or everything
  // after it would come too early. After the cut that event is at index 4.
  const uint64_t afterCut = Track(1)[5].Ticks + 7;
  ClickCell(5, 3);
  FormMidiFile->MCut->trigger();
  EXPECT_EQ(Track(1).size(), before + 1);
  // Index 4 now holds the former index 5, with the 7 ticks added.
  EXPECT_EQ(Track(1)[4].Ticks, afterCut);
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindowMenus, TheConvertEntriesConvertTheWholeSongAndShowTheProfiles) {
  // The index into MFormat picks the target format. The entry of the current format is checked and
  // disabled.
  QAction* const* convert = FormMidiFile->MFormat.data();
  EXPECT_FALSE(convert[0]->isEnabled());  // "Standard MIDI": the song is already so
  EXPECT_TRUE(convert[0]->isChecked());

  // "Ad lib MDI" on a standard song fixes the tempo only.
  PickTrack(3);
  // A tempo other than the usual 500000 shows that the new event takes its value from this
  // variable.
  FormMidiFile->SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(600000));
  const size_t conductor = Track(0).size();
  Choose(FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, convert[5]);
  // One tempo event is added at the very front of the conductor, and the profile, the selected
  // track and the six tracks stay as they were.
  ASSERT_EQ(Track(0).size(), conductor + 1);
  EXPECT_EQ(Track(0)[0].Value, 600000);
  EXPECT_EQ(FormMidiFile->EventProfile, "mid");
  EXPECT_EQ(FormMidiFile->TrkChBox->ItemIndex(), 3);
  EXPECT_EQ(FormMidiFile->TrkChBox->count(), 6);

  // "Ad lib ROL" has no converter from a standard song: nothing changes.
  const midiseq::ChunkList before = FormMidiFile->Chunks;
  Choose(FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, convert[2]);
  // Without a converter both the song and the way it is shown have to stay untouched.
  EXPECT_EQ(FormMidiFile->Chunks, before);
  EXPECT_EQ(FormMidiFile->ViewProfile, "mid");

  Choose(FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, convert[1]);
  EXPECT_EQ(FormMidiFile->EventProfile, "xmi");
  EXPECT_TRUE(convert[1]->isChecked());
  EXPECT_FALSE(convert[1]->isEnabled());
  EXPECT_TRUE(convert[0]->isEnabled());
  EXPECT_TRUE(FormMidiFile->MProfileItem[1]->isChecked());
  // This format holds the song in a single track, so the selection has to fall back from track 3
  // to 0, the only one left.
  EXPECT_EQ(FormMidiFile->TrkChBox->count(), 1);  // the tracks merged into one
  EXPECT_EQ(FormMidiFile->TrkChBox->ItemIndex(), 0);
  EXPECT_EQ(Rows(), int(Track(0).size()) + 1);

  Choose(FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, convert[0]);
  EXPECT_EQ(FormMidiFile->EventProfile, "mid");
  EXPECT_FALSE(convert[0]->isEnabled());
}

TEST_F(ToolWindowMenus, AViewProfileRenamesWhatTheListShowsOnly) {
  PickTrack(3);  // the chords, program 48
  ASSERT_EQ(Cell(1, 3), "Program Change");
  const QString shown = Cell(1, 4);
  const midiseq::ChunkList before = FormMidiFile->Chunks;
  // The number after # is the program, 48 here, which is the one this track uses. The view chosen
  // below looks its name up in the song's variables.
  FormMidiFile->SongVars.SetVar(QStringLiteral("SND_Name#48"), QStringLiteral("STRINGS"));
  Choose(FormMidiFile->SpBtnMenuSettings, FormMidiFile->PopMainSettings,
         FormMidiFile->MProfileItem[3]);
  // The view profile and the event profile are separate: the first decides how an event reads, the
  // second what format the song is in.
  EXPECT_EQ(FormMidiFile->ViewProfile, "mus");
  EXPECT_EQ(FormMidiFile->EventProfile, "mid");
  EXPECT_EQ(FormMidiFile->Chunks, before);
  EXPECT_NE(Cell(1, 4), shown);
  EXPECT_TRUE(Cell(1, 4).contains("STRINGS"));
  EXPECT_TRUE(FormMidiFile->MProfileItem[3]->isChecked());
  EXPECT_TRUE(FormMidiFile->MFormat[0]->isChecked());
}

TEST_F(ToolWindowMenus, TheActionsMenuReportsOnTheSongAndChangesItsTiming) {
  const auto choose = [](QAction* entry) {
    Choose(FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, entry);
  };
  // The parts end after sixteen sixteenths (16 x 24 ticks), the picked line's last note 12
  // ticks early.
  choose(FormMidiFile->MCalcLen);
  // 384 ticks at 96 a quarter note are four quarters, and at 500000 microseconds each they last 2
  // seconds. The tracks play together, so the longest one counts.
  EXPECT_EQ(FormMidiFile->Log.last(), "Total ticks: 384\nTime: 00:00:02.000");
  EXPECT_TRUE(LogText().endsWith("Total ticks: 384\nTime: 00:00:02.000"));

  choose(FormMidiFile->MStats);
  const QString stats = FormMidiFile->Log.last();
  // The sections are searched for single lines, each with a line break on both sides, so that "12:
  // 5" cannot match inside a longer number.
  EXPECT_TRUE(stats.startsWith("Ticks statistics:\nDelta | Count\n"));
  EXPECT_TRUE(stats.contains("\n15: 11\n"));  // the conductor's five metas and six ends
  EXPECT_TRUE(stats.contains("\n12: 5\n"));   // a program per part
  EXPECT_TRUE(stats.contains("\nNote statistics:\nNote | Count\n"));

  // With the log emptied first, the whole list of variables can be compared, including its order.
  FormMidiFile->Log.clear();
  choose(FormMidiFile->MShowVars);
  EXPECT_EQ(FormMidiFile->Log,
            (QStringList{"[*] Internal variables:", "Container = smf", "EventFormat = mid",
                         "EventProfile = mid", "MIDIType = 1", "SMPTE = 0", "Division = 96",
                         "InitTempo = 500000"}));

  // 40000 does not fit into 15 bits, so it must arrive as the maximum, 32767.
  FormMidiFile->SongVars.SetVar(QStringLiteral("Division"), 40000);
  choose(FormMidiFile->MChangeDivision);
  EXPECT_TRUE(LogText().endsWith("[*] Division changed.\nDivision    32767 PPQN\n"));
  EXPECT_TRUE(FormMidiFile->PanelControl<QRadioButton>("DResPPQN")->isChecked());

  // 5 is no MIDI type, as those run from 0 to 2. The button clicked next, and not this variable,
  // has to decide the type.
  FormMidiFile->SongVars.SetVar(QStringLiteral("MIDIType"), 5);
  FormMidiFile->PanelControl<QRadioButton>("MType2")->click();
  choose(FormMidiFile->MChangeType);
  EXPECT_EQ(FormMidiFile->Log.last(), "[*] MIDI Type changed to 2.");
  EXPECT_TRUE(FormMidiFile->PanelControl<QRadioButton>("MType2")->isChecked());
  EXPECT_FALSE(FormMidiFile->PanelControl<QRadioButton>("MType1")->isChecked());
  // Type 2 plays the tracks one after another, now at the new division.
  choose(FormMidiFile->MCalcLen);
  // The lengths of the tracks are now added up to 1908 ticks. At 32767 ticks a quarter note that
  // is 1908 / 32767 * 0.5 s, about 0.029 s.
  EXPECT_EQ(FormMidiFile->Log.last(), "Total ticks: 1908\nTime: 00:00:00.029");

  Choose(FormMidiFile->SpBtnMenuEdit, FormMidiFile->PopMainEdit, FormMidiFile->ChangeChannel1);
  // The expected number is counted over all tracks by a lambda called on the spot, end of track
  // events included.
  EXPECT_EQ(FormMidiFile->StatusBar2->text(), QStringLiteral("Total events: %1").arg([] {
    size_t n = 0;
    for (const midiseq::Chunk& c : FormMidiFile->Chunks) n += c.Data.size();
    return n;
  }()));
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindowMenus, TheProgramsEndReleasesTheSequenceAndTheBuffer) {
  PickTrack(1);
  ClickCell(2, 3);
  FormMidiFile->MCopy->trigger();
  // The buffer must hold something beforehand, or finding it empty at the end would prove nothing.
  ASSERT_FALSE(FormMidiFile->EventBuffer.empty());
  // The event loop ends as it does when the program closes.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  // The queued quit ends the loop as soon as it starts. Qt then announces that the application is
  // about to quit, as at a real close.
  QCoreApplication::exec();
  // The window still exists but has no track left, so Track() would be out of range here. A test
  // that runs afterwards relies on MNew in SetUp to start a song again.
  EXPECT_TRUE(FormMidiFile->Chunks.empty());
  EXPECT_TRUE(FormMidiFile->EventBuffer.empty());
  EXPECT_TRUE(FormMidiFile->EventProfile.isEmpty());
  EXPECT_TRUE(FormMidiFile->ViewProfile.isEmpty());
  EXPECT_TRUE(FormMidiFile->Container.isEmpty());
}

}  // namespace

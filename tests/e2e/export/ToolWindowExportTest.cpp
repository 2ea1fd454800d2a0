// The tool window on the sequence of a real export, shown offscreen: its event list, Edit event
// and Find next, and the Track and Actions menus.
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <algorithm>

#include "tests/e2e/export/ExportFixture.h"

namespace e2e_export {
namespace {

// Every message of every track as mido reads the file: "track delta type channel note velocity"
// (channel, note and velocity -1 where the message has none).
const char* kMessages = R"(
import sys, mido
for i, t in enumerate(mido.MidiFile(sys.argv[1]).tracks):
    for m in t:
        print(i, m.time, m.type, getattr(m, "channel", -1), getattr(m, "note", -1),
              getattr(m, "velocity", -1))
)";

struct Message {
  int track, delta;
  QString type;
  int channel, note, velocity;
};

std::vector<Message> MidoMessages(const QString& path) {
  std::vector<Message> v;
  for (const QString& line : Mido(kMessages, path).split('\n', Qt::SkipEmptyParts)) {
    const QStringList p = line.split(' ');
    v.push_back({p[0].toInt(), p[1].toInt(), p[2], p[3].toInt(), p[4].toInt(), p[5].toInt()});
  }
  return v;
}

// Every event but the ends of track, with its absolute time: what no split, merge or
// optimizing may lose or move.
QStringList TimedEvents(const midiseq::ChunkList& chunks, bool notesOnly = false) {
  QStringList events;
  for (const midiseq::Chunk& chunk : chunks) {
    uint64_t time = 0;
    for (const midiseq::Command& e : chunk.Data) {
      time += e.Ticks;
      const int kind = e.Status >> 4;
      if (midiseq::IsEndOfTrack(e) || (notesOnly && kind != 8 && kind != 9)) continue;
      events << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(time, 8, 10, QChar('0'))
                    .arg(e.Status)
                    .arg(e.BParm1)
                    .arg(e.BParm2)
                    .arg(e.Value)
                    .arg(QString::fromLatin1(
                        QByteArray(reinterpret_cast<const char*>(e.DataArray.data()),
                                   qsizetype(e.DataArray.size()))
                            .toHex()))
                    .arg(QString::fromLatin1(e.DataString));
    }
  }
  events.sort();
  return events;
}

class ToolWindowExport : public RealExport {
 protected:
  void SetUp() override {
    RealExport::SetUp();
    Compose(kAll);
    path = Export("song.mid");
    ShowToolWindow();
  }
  static QString LastLog() { return FormMidiFile->Log.last(); }
  QString path;
};

TEST_F(ToolWindowExport, ListsTheSixTracksAndEveryEventWithItsText) {
  const QStringList labels = FormMidiFile->TrkCh.Items;
  ASSERT_EQ(labels.size(), 6);
  EXPECT_EQ(labels[0], "0 |");
  EXPECT_EQ(labels[1], "1 | 2 Bright Acoustic Piano");
  EXPECT_EQ(labels[5], "5 | Percussion");
  for (int t = 1; t <= 4; ++t) EXPECT_TRUE(labels[t].startsWith(QString::number(t) + " | "));

  // A few rows exactly, as the export writes the header events of every song.
  struct Shown {
    int track, row;
    QStringList cells;
  };
  const std::vector<Shown> rows = {
      {0, 0, {"nr", "Delta time", "Channel", "Event", "MIDI data"}},
      {0, 2, {"2", "0", "", "System: Meta Event", "Track Name: Export test"}},
      {0, 3, {"3", "0", "", "System: Meta Event", "Copyright: Zentrillo"}},
      {0,
       4,
       {"4", "0", "", "System: Meta Event",
        "Time Signature: 4/4 time, 24 MIDI clock(s) per dotted-quarter, 8 notated "
        "32nd-notes per MIDI quarter note"}},
      {0, 6, {"6", "0", "", "System: Meta Event", "Tempo: 500.000 ms/4th (120 BPM, 100%)"}},
      {0, 7, {"7", "0", "", "System: Meta Event", "End Of Track"}},
      {1, 3, {"3", "0", "2", "Program Change", "Instrument = 1 (Bright Acoustic Piano)"}},
      {1, 7, {"7", "0", "2", "Control: Reverb Depth", "Value = 100"}},
      {4, 2, {"2", "0", "", "System: Meta Event", "Track Name: 34 Electric Bass (finger)"}},
      {5, 3, {"3", "0", "10", "Program Change", "Drum Kit = 0 (Standard)"}},
      {5, 9, {"9", "0", "10", "Note On", "Note = 36 (Bass Drum 1), velocity = 100"}},
  };
  for (const Shown& r : rows) {
    SelectTrack(r.track);
    EXPECT_EQ(Row(r.row), r.cells) << "track " << r.track << " row " << r.row;
  }

  // Every row against the file as mido reads it: deltas, channels and the notes' texts.
  const std::vector<Message> messages = MidoMessages(path);
  if (messages.empty()) GTEST_SKIP() << "python3-mido is missing";
  int notes = 0;
  for (int t = 0; t < 6; ++t) {
    SelectTrack(t);
    std::vector<Message> track;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(track),
                 [&](const Message& m) { return m.track == t; });
    ASSERT_EQ(Rows(), int(track.size()) + 1) << "track " << t;
    ASSERT_EQ(Rows(), int(FormMidiFile->Chunks[size_t(t)].Data.size()) + 1);
    for (int i = 0; i < int(track.size()); ++i) {
      const Message& m = track[size_t(i)];
      const QStringList cells = Row(i + 1);
      SCOPED_TRACE(QStringLiteral("track %1: %2").arg(t).arg(cells.join(" | ")).toStdString());
      EXPECT_EQ(cells[0], QString::number(i + 1));
      EXPECT_EQ(cells[1], QString::number(m.delta));
      EXPECT_EQ(cells[2], m.channel < 0 ? QString() : QString::number(m.channel + 1));
      if (m.type != "note_on" && m.type != "note_off") continue;
      ++notes;
      EXPECT_EQ(cells[3], m.type == "note_on" ? "Note On" : "Note Off");
      EXPECT_TRUE(cells[4].startsWith(QStringLiteral("Note = %1 (").arg(m.note)));
      EXPECT_TRUE(cells[4].endsWith(QStringLiteral("), velocity = %1").arg(m.velocity)));
    }
    EXPECT_EQ(Row(Rows() - 1)[4], "End Of Track");
  }
  EXPECT_GT(notes, 200);
}

TEST_F(ToolWindowExport, EditEventOnEveryEventLeavesTheSongAsExported) {
  const midiseq::ChunkList song = FormMidiFile->Chunks;
  int edits = 0;
  for (int t = 0; t < int(song.size()); ++t) {
    SelectTrack(t);
    for (int row = 1; row <= int(song[size_t(t)].Data.size()); ++row) {
      ClickCell(row, 3);
      ASSERT_EQ(FormMidiFile->Events.Row, row);
      ASSERT_TRUE(FormMidiFile->BEditEvnt->isEnabled());
      FormMidiFile->BEditEvnt->click();
      ++edits;
      ASSERT_EQ(FormMidiFile->Chunks[size_t(t)].Data[size_t(row - 1)],
                song[size_t(t)].Data[size_t(row - 1)])
          << "track " << t << " row " << row << ": " << Row(row).join(" | ").toStdString();
    }
  }
  EXPECT_GT(edits, 400);
  const QString after = dir.filePath("after.mid");
  ASSERT_TRUE(FormMidiFile->SaveFile(after));
  EXPECT_EQ(ToHex(ReadAll(after)), ToHex(ReadAll(path)));
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ToolWindowExport, FindNextWalksTheNoteOnsInOrder) {
  std::vector<std::pair<int, int>> noteOns;  // track and row
  for (size_t t = 0; t < FormMidiFile->Chunks.size(); ++t) {
    const auto& data = FormMidiFile->Chunks[t].Data;
    for (size_t i = 0; i < data.size(); ++i)
      if ((data[i].Status >> 4) == 9) noteOns.emplace_back(int(t), int(i) + 1);
  }
  ASSERT_GT(noteOns.size(), 100u);

  SelectTrack(0);
  ClickCell(0, 3);
  FormMidiFile->SearchEvent = midiseq::TSearchEvent{};
  FormMidiFile->SearchEvent.evnt = 9;
  FormMidiFile->SearchEvent.v1Op = FormMidiFile->SearchEvent.v2Op = 0;
  FormMidiFile->MFind->trigger();
  ASSERT_TRUE(FormMidiFile->MFindNext->isEnabled());
  std::vector<std::pair<int, int>> found;
  while (LastLog() != "[*] Search complete." && found.size() <= noteOns.size()) {
    found.emplace_back(FormMidiFile->TrkCh.ItemIndex, FormMidiFile->Events.Row);
    ASSERT_EQ(FormMidiFile->EventsView->currentIndex().row(), found.back().second);
    FormMidiFile->MFindNext->trigger();
  }
  EXPECT_EQ(found, noteOns);
}

TEST_F(ToolWindowExport, TrackAndActionsMenusMergeSplitAndOptimizeKeepingEveryTimedEvent) {
  const QStringList events = TimedEvents(FormMidiFile->Chunks);
  const QStringList notes = TimedEvents(FormMidiFile->Chunks, true);
  ASSERT_GT(notes.size(), 400);

  ASSERT_TRUE(FormMidiFile->MMerge1->isEnabled());
  FormMidiFile->MMerge1->trigger();
  EXPECT_EQ(LastLog(), "[+] Done.");
  ASSERT_EQ(FormMidiFile->Chunks.size(), 1u);
  EXPECT_EQ(FormMidiFile->TrkCh.Items.size(), 1);
  EXPECT_EQ(Rows(), int(events.size()) + 2);  // the headings and one end of track
  EXPECT_EQ(TimedEvents(FormMidiFile->Chunks), events);

  // Back to one track per channel: 2 to 5 and 10, in ascending order, beside the meta events.
  ASSERT_TRUE(FormMidiFile->MSplit1->isEnabled());
  FormMidiFile->MSplit1->trigger();
  EXPECT_TRUE(FormMidiFile->Log.contains("[+] Found 5 channels."));
  EXPECT_EQ(LastLog(), "[+] Done.");
  ASSERT_EQ(FormMidiFile->Chunks.size(), 6u);
  EXPECT_EQ(TimedEvents(FormMidiFile->Chunks), events);
  for (int t = 1; t <= 5; ++t) {
    SelectTrack(t);
    EXPECT_EQ(Row(Rows() / 2)[2], t == 5 ? "10" : QString::number(t + 1)) << "track " << t;
  }

  // The export repeats no controller or program: optimizing it keeps every note where it is.
  FormMidiFile->MOptimize->trigger();
  EXPECT_EQ(LastLog(), "[+] Done.");
  EXPECT_EQ(TimedEvents(FormMidiFile->Chunks, true), notes);
  const QString saved = dir.filePath("optimized.mid");
  ASSERT_TRUE(FormMidiFile->SaveFile(saved));
  const midiseq_test::ReaderRun mido = midiseq_test::ReadWithMido(saved);
  if (!mido.available) GTEST_SKIP() << "python3-mido is missing";
  EXPECT_EQ(mido.exitCode, 0) << mido.output.toStdString();
  const auto noteOns = std::count_if(
      notes.begin(), notes.end(), [](const QString& e) { return e.split(' ')[1].toInt() >= 0x90; });
  EXPECT_EQ(mido.output.count("note_on"), noteOns);
}

TEST_F(ToolWindowExport, MenusInsertCopyPasteConvertAndReportOnTheExportedSong) {
  const auto choose = [](ui::TSpeedButton* button, QMenu* menu, QAction* entry) {
    button->click();
    ASSERT_TRUE(test_support::SpinUntil([menu] { return menu->isVisible(); }));
    menu->close();
    entry->trigger();
  };
  std::vector<midiseq::Command>& melody = FormMidiFile->Chunks[1].Data;

  // Insert: a controller from the add button's menu, before the end of the melody's track.
  SelectTrack(1);
  const size_t before = melody.size();
  ClickCell(Rows() - 1, 3);
  FormMidiFile->BAddEvnt->click();
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMidiFile->PopEvnt->isVisible(); }));
  FormMidiFile->PopEvnt->close();
  FormMidiFile->PopEvnt->findChild<QAction*>("Other1")->trigger();
  ASSERT_EQ(melody.size(), before + 1);
  EXPECT_EQ(melody[before - 1].Status, 0xB1);
  EXPECT_EQ(melody[before - 1].BParm1, 9);

  // Copy the program change from the event list's own menu and paste it before the next event.
  int note = 1;
  while (note < Rows() && Row(note)[3] != "Program Change") ++note;
  ASSERT_LT(note + 1, Rows());
  const midiseq::Command copied = melody[size_t(note - 1)];
  ClickCell(note, 3);
  QTableView* view = FormMidiFile->EventsView;
  const QPoint at = view->visualRect(view->model()->index(note, 3)).center();
  QContextMenuEvent context(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
  QCoreApplication::sendEvent(view->viewport(), &context);
  ASSERT_TRUE(test_support::SpinUntil([] { return FormMidiFile->PopEdit->isVisible(); }));
  FormMidiFile->PopEdit->close();
  FormMidiFile->PCopy->trigger();
  EXPECT_EQ(LastLog(), "[*] 1 events in buffer.");
  ClickCell(note + 1, 3);
  FormMidiFile->PPaste->trigger();
  ASSERT_EQ(melody.size(), before + 2);
  EXPECT_EQ(melody[size_t(note)], copied);

  // Report: the song's length, as the Actions menu gives it.
  choose(FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, FormMidiFile->MCalcLen);
  EXPECT_TRUE(LastLog().startsWith("Total ticks: ")) << LastLog().toStdString();
  EXPECT_TRUE(LastLog().contains("\nTime: 00:")) << LastLog().toStdString();

  // Convert to Extended MIDI (the tracks merge into one, the notes carry their lengths) and
  // back to Standard MIDI: every note comes back (the drums' last hits, which have no note-off
  // in the export, gain one).
  const auto noteOns = [] {
    int n = 0;
    for (const midiseq::Chunk& chunk : FormMidiFile->Chunks)
      n += int(std::count_if(chunk.Data.begin(), chunk.Data.end(), [](const midiseq::Command& e) {
        return (e.Status >> 4) == 9 && e.BParm2 > 0;
      }));
    return n;
  };
  const int sounding = noteOns();
  choose(FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, FormMidiFile->MFormat[1]);
  EXPECT_EQ(FormMidiFile->EventProfile, "xmi");
  EXPECT_EQ(FormMidiFile->TrkChBox->count(), 1);
  choose(FormMidiFile->SpBtnMenuActions, FormMidiFile->PopMainActions, FormMidiFile->MFormat[0]);
  EXPECT_EQ(FormMidiFile->EventProfile, "mid");
  EXPECT_EQ(noteOns(), sounding);
}

}  // namespace
}  // namespace e2e_export

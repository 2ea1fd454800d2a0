// Songs of each kind made on the grid and exported through the stages at several tempos: every
// event of every track stands on its step (24 ticks a position from the song's start), the
// file plays as long as the grid does, and the real score program lays it out without
// slivers, in measures that add up.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "tests/midiexport/export/StageFixture.h"
#include "tests/viewer/layout/DumpSymbols.h"

namespace export_test {
namespace {

// A box of one track: for a melodic track 16 steps, 'x' a note, 'r' a rest, anything else
// empty (the note before goes on); for a drum track 32 positions, 'x' a hit.
struct TBoxRow {
  int track;
  int box;
  const char* cells;
};

struct TGridSong {
  const char* name;
  std::vector<TBoxRow> rows;
  bool drums = false;  // the score shows the percussion track only when asked
};

const int kNotes[] = {0, 72, 0, 60, 40};  // melodic tracks 1 to 4
const int kDrumItems[] = {9, 15, 11};     // tracks 5 to 7: keys 36, 42 and 38

std::vector<TGridSong> Songs() {
  return {
      {"melody", {{1, 1, "xxxxx.x..rx....."}, {1, 2, "x.......xx.x.x.."}}},
      {"chords", {{3, 1, "x.......x.....x."}, {3, 2, "..x.....x......r"}}},
      {"bass", {{4, 1, "x..x....x..x...."}, {4, 2, "x.......x..r...."}}},
      {"drums with off-beat hits",
       {{5, 1, "x.......x.......x.......x......."},
        {6, 1, ".x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x"},
        {7, 1, "........x...............x......x"},
        {5, 2, "x.......x.......x.......x.....x."},
        {7, 2, "........x.......x.......x......x"}},
       true},
  };
}

// The boxes 1, 2, 1, 2 ... in eight slots, played twice: 16 boxes, over a minute at 110 BPM.
constexpr int kSlots = 8;
constexpr int kPasses = 2;
constexpr int kBoxes = kSlots * kPasses;
int BoxOfSlot(int slot) {
  return 1 + slot % 2;
}

ExportSong SongAt(const TGridSong& g, double bpm) {
  ExportSong s = OneBoxSong();
  s.Song.Settings.tempo = bpm;
  for (int k = 0; k < kSlots; ++k) s.Song.Slot[k + 1].Box = BoxOfSlot(k);
  s.Song.Settings.repeat = kPasses;
  s.Song.Settings.melodic[3].chord = 1;
  for (int t = 5; t <= 7; ++t) s.Song.Settings.drum[t].sound = kDrumItems[t - 5];
  for (const TBoxRow& row : g.rows)
    for (int i = 0; row.cells[i]; ++i) {
      if (row.track >= 5) {
        if (row.cells[i] == 'x') Hit(s, row.track, row.box, i / 2 + 1, i % 2 == 1);
      } else if (row.cells[i] == 'x') {
        Note(s, row.track, row.box, i + 1, kNotes[row.track]);
      } else if (row.cells[i] == 'r') {
        Rest(s, row.track, row.box, i + 1);
      }
    }
  return s;
}

// Where the song's notes start, in positions from its start, as the grid plays them.
std::set<int64_t> GridStarts(const TGridSong& g, int track) {
  std::set<int64_t> starts;
  for (int box = 0; box < kBoxes; ++box)
    for (const TBoxRow& row : g.rows) {
      if (row.track != track || row.box != BoxOfSlot(box % kSlots)) continue;
      const int perPosition = track >= 5 ? 1 : 2;
      for (int i = 0; row.cells[i]; ++i)
        if (row.cells[i] == 'x') starts.insert((box * 32 + i * perPosition));
    }
  return starts;
}

// Where the song's last event falls, in positions: a melodic note ends at the next rest or at
// the song's end, a drum hit at its track's next hit or at the song's end.
int64_t GridEnd(const TGridSong& g) {
  constexpr int64_t kSongEnd = kBoxes * 32;
  int64_t end = 0;
  for (int track = 1; track <= 7; ++track) {
    if (track >= 5) {
      if (!GridStarts(g, track).empty()) end = kSongEnd;
      continue;
    }
    bool sounding = false;
    for (int box = 0; box < kBoxes; ++box)
      for (const TBoxRow& row : g.rows) {
        if (row.track != track || row.box != BoxOfSlot(box % kSlots)) continue;
        for (int i = 0; row.cells[i]; ++i) {
          if (row.cells[i] == 'x') sounding = true;
          if (row.cells[i] == 'r' && sounding) {
            sounding = false;
            end = std::max<int64_t>(end, box * 32 + 2 * i);
          }
        }
      }
    if (sounding) end = kSongEnd;
  }
  return end;
}

// A track's note-on times and the times of all its events, in ticks.
struct TTrackTimes {
  std::set<uint64_t> noteOns;
  std::vector<uint64_t> all;
  uint64_t firstNote = 0;
};

TTrackTimes TimesOf(const midiseq::Chunk& chunk) {
  TTrackTimes times;
  uint64_t now = 0;
  bool noted = false;
  for (const midiseq::Command& e : chunk.Data) {
    now += e.Ticks;
    times.all.push_back(now);
    const bool note = (e.Status & 0xE0) == 0x80;
    if (note && !noted) times.firstNote = times.all.size() - 1;
    noted = noted || note;
    if ((e.Status & 0xF0) == 0x90) times.noteOns.insert(now);
  }
  return times;
}

struct TTempo {
  double bpm;
  uint16_t interval;  // what the tempo box gives the sequencer
};
constexpr TTempo kTempos[] = {{100, 150}, {110, 136}, {130, 115}};

class GridSong : public ::testing::Test {
 protected:
  QString Export(const ExportSong& s, const QString& name) {
    midiseq::MidiFileModel model;
    model.FormCreate();
    ExportStages stages(model, s);
    model.MidiFileName = dir.filePath(name);
    while (stages.Tag <= 5) stages.RunStage();
    EXPECT_TRUE(stages.Saved);
    chunks = model.Chunks;
    tempo = model.DeltaTick;
    return model.MidiFileName;
  }

  midiseq::ChunkList chunks;
  int64_t tempo = 0;
  QTemporaryDir dir;
};

TEST_F(GridSong, EveryEventStandsOnItsStepAndTheFilePlaysAsLongAsTheGrid) {
  for (const TGridSong& g : Songs())
    for (const TTempo& at : kTempos) {
      const std::string what = std::string(g.name) + " at " + std::to_string(int(at.bpm));
      SCOPED_TRACE(what);
      const ExportSong song = SongAt(g, at.bpm);
      ASSERT_EQ(song.Interval(), at.interval);
      const QString path = Export(song, QStringLiteral("song.mid"));
      ASSERT_EQ(chunks.size(), 6u);
      uint64_t last = 0;
      for (size_t t = 1; t < chunks.size(); ++t) {
        const TTrackTimes times = TimesOf(chunks[t]);
        // The head of the track, at the song's start.
        for (size_t k = 0; k < times.firstNote; ++k) EXPECT_EQ(times.all[k], 0u) << "track " << t;
        for (const uint64_t tick : times.all) EXPECT_EQ(tick % 24, 0u) << "track " << t;
        std::set<uint64_t> expected;
        for (const int64_t p : GridStarts(g, t == 5 ? 5 : int(t)))
          expected.insert(uint64_t(p * 24));
        if (t == 5)
          for (const int drum : {6, 7})
            for (const int64_t p : GridStarts(g, drum)) expected.insert(uint64_t(p * 24));
        EXPECT_EQ(times.noteOns, expected) << "track " << t;
        if (!times.all.empty()) last = std::max(last, times.all.back());
      }
      const int64_t end = GridEnd(g);
      EXPECT_EQ(last, uint64_t(end * 24));
      // In milliseconds, by the file's tempo, within 0.1 % of the grid's.
      const double gridMs = double(end) * at.interval;
      EXPECT_NEAR(double(last) * double(tempo) / 96 / 1000, gridMs, gridMs / 1000);
      const midiseq_test::ReaderRun mido = midiseq_test::ReadLengthWithMido(path);
      if (mido.available) EXPECT_NEAR(mido.output.toDouble(), gridMs, gridMs / 1000);
    }
}

// python3-mido pairs each note-on with the first open one of its key; every note must end
// after it starts, none may be left sounding, and no track may run past the song's end.
TEST_F(GridSong, EveryNoteEndsAfterItStartsAndNoTrackOutlastsTheSong) {
  const QString python = midiseq_test::PythonWithMido();
  if (python.isEmpty()) GTEST_SKIP() << "python3-mido is missing";
  static const char kPairs[] =
      "import sys, collections, mido\n"
      "f = mido.MidiFile(sys.argv[1])\n"
      "zero = left = notes = last_off = last_event = 0\n"
      "for track in f.tracks:\n"
      "    now = 0\n"
      "    open_ = collections.defaultdict(list)\n"
      "    for e in track:\n"
      "        now += e.time\n"
      "        if e.type == 'note_on' and e.velocity > 0:\n"
      "            open_[(e.channel, e.note)].append(now)\n"
      "            notes += 1\n"
      "        elif e.type in ('note_on', 'note_off') and open_[(e.channel, e.note)]:\n"
      "            zero += open_[(e.channel, e.note)].pop(0) == now\n"
      "            last_off = max(last_off, now)\n"
      "    left += sum(len(v) for v in open_.values())\n"
      "    last_event = max(last_event, now)\n"
      "print(notes, zero, left, last_off, last_event)\n";
  for (const TGridSong& g : Songs())
    for (const TTempo& at : kTempos) {
      SCOPED_TRACE(std::string(g.name) + " at " + std::to_string(int(at.bpm)));
      const QString path = Export(SongAt(g, at.bpm), QStringLiteral("song.mid"));
      const midiseq_test::ReaderRun run = midiseq_test::Run(python, {"-c", kPairs, path});
      ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
      const QStringList figures = run.output.trimmed().split(u' ');
      ASSERT_EQ(figures.size(), 5) << run.output.toStdString();
      int notes = 0;
      for (size_t t = 1; t < chunks.size(); ++t)
        for (const midiseq::Command& e : chunks[t].Data)
          notes += (e.Status & 0xF0) == 0x90 && e.BParm2 > 0;
      EXPECT_EQ(figures[0].toInt(), notes);
      EXPECT_EQ(figures[1].toInt(), 0) << "notes of no length";
      EXPECT_EQ(figures[2].toInt(), 0) << "notes never ended";
      EXPECT_EQ(figures[3].toLongLong(), GridEnd(g) * 24) << "the last note-off";
      EXPECT_EQ(figures[4].toLongLong(), GridEnd(g) * 24) << "the last event";
    }
}

TEST_F(GridSong, TheScoreHasNoSliversAndItsMeasuresAddUp) {
  for (const TGridSong& g : Songs())
    for (const TTempo& at : kTempos) {
      const std::string what = std::string(g.name) + " at " + std::to_string(int(at.bpm));
      SCOPED_TRACE(what);
      const ExportSong song = SongAt(g, at.bpm);
      ASSERT_EQ(song.Interval(), at.interval);
      const QString path = Export(song, QStringLiteral("song.mid"));
      QStringList args{"--dump", "layout", path};
      if (g.drums) args << QStringLiteral("tracks=yes");
      const midiseq_test::ReaderRun run =
          midiseq_test::Run(QStringLiteral(ZT_CLEFWARDEN_CLI), args);
      ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
      ASSERT_TRUE(run.output.contains("\nvalid: yes\n")) << run.output.toStdString();
      const layout_dump::TTrackSymbols tracks = layout_dump::Parse(run.output);
      ASSERT_FALSE(tracks.empty()) << run.output.toStdString();
      // Every note of the song is a sixteenth or longer: a drum hit of no length would show as
      // a thirty-second.
      for (const auto& [track, symbols] : tracks) {
        for (const layout_dump::TSymbol& s : symbols)
          EXPECT_TRUE(s.value != "thirty-second" &&
                      std::count(s.values.begin(), s.values.end(), "thirty-second") == 0)
              << track << ": " << s.kind << " at " << s.start;
        const std::vector<int> bars = layout_dump::BarsOf(symbols);
        ASSERT_GE(bars.size(), size_t(2 * kBoxes)) << "track " << track;
        for (size_t b = 0; b < bars.size(); ++b) EXPECT_EQ(bars[b], int(384 * b)) << track;
        layout_dump::ExpectMeasuresAddUp(symbols, 96, what + ", track " + std::to_string(track));
      }
    }
}

}  // namespace
}  // namespace export_test

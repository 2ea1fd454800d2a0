// The Clefwarden command line on real exports: the notation model, the display copies, the
// sheet layout and the playback file, each checked against the exported sequence and mido.
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "tests/e2e/export/ExportFixture.h"

namespace e2e_export {
namespace {

ProgramRun Dump(const char* mode, const QString& path, const QStringList& options = {}) {
  const ProgramRun run =
      RunProgram(QStringLiteral(ZT_CLEFWARDEN_CLI), QStringList{"--dump", mode, path} + options);
  EXPECT_EQ(run.exitCode, 0) << mode << ": " << run.err.toStdString();
  return run;
}

int Count(const QString& text, const char* pattern) {
  return int(
      text.count(QRegularExpression(QLatin1String(pattern), QRegularExpression::MultilineOption)));
}

// The sounding notes of each exported track: track index to note count.
std::map<int, int> NotesPerTrack(const midiseq::ChunkList& chunks) {
  std::map<int, int> notes;
  for (int t = 0; t < int(chunks.size()); ++t)
    for (const midiseq::Command& e : chunks[size_t(t)].Data)
      if ((e.Status >> 4) == 9 && e.BParm2 > 0) ++notes[t];
  return notes;
}

class ClefwardenExport : public RealExport {};

TEST_F(ClefwardenExport, NotationAndPlaybackAgreeWithTheExportAndMido) {
  Compose(kAll);
  const QString path = Export("song.mid");
  const std::map<int, int> notes = NotesPerTrack(FormMidiFile->Chunks);
  ASSERT_EQ(notes.size(), 5u);

  const QString notation = Dump("notation", path).out;
  EXPECT_TRUE(notation.contains("\nformat: 1\ndivision: 96\nchunks: 6\n"))
      << notation.toStdString();
  EXPECT_TRUE(notation.contains("\nnote tracks: 5\n"));
  EXPECT_TRUE(notation.contains("chunk 5: name \"Percussion\""));
  for (const auto& [track, count] : notes) {
    // Each note of the track is listed under its header line.
    const QRegularExpression header(
        QStringLiteral("\ntrack %1: instrument \\d+ \"[^\"]*\", (\\d+) notes\n").arg(track));
    const auto match = header.match(notation);
    ASSERT_TRUE(match.hasMatch()) << "track " << track;
    EXPECT_EQ(match.captured(1).toInt(), count) << "track " << track;
  }
  EXPECT_EQ(
      Count(notation, "^  note "),
      std::accumulate(notes.begin(), notes.end(), 0, [](int s, auto& n) { return s + n.second; }));
  EXPECT_TRUE(notation.contains("track 5: instrument 128 \"Percussion\""));
  EXPECT_TRUE(notation.endsWith("valid: yes\n"));

  const QString playback = Dump("playback", path).out;
  EXPECT_TRUE(playback.contains("format: 1\n")) << playback.toStdString();
  EXPECT_TRUE(playback.contains("ticks per quarter: 96\n"));
  EXPECT_TRUE(playback.contains("tempo map: 1\n  tick 0, ms 0, tempo 500000\n"));
  for (const auto& [track, count] : notes)
    EXPECT_TRUE(playback.contains(QStringLiteral("track %1: events %2, notes %3,")
                                      .arg(track)
                                      .arg(FormMidiFile->Chunks[size_t(track)].Data.size())
                                      .arg(count)))
        << "track " << track << "\n"
        << playback.toStdString();
  const auto duration = QRegularExpression("duration ms: ([0-9.]+)\n").match(playback);
  ASSERT_TRUE(duration.hasMatch());
  if (!MidoAvailable()) GTEST_SKIP() << "python3-mido is missing";
  const double mido =
      Mido("import sys, mido\nprint(mido.MidiFile(sys.argv[1]).length * 1000)", path).toDouble();
  EXPECT_LE(std::abs(duration.captured(1).toDouble() - mido), 1.0)
      << "ours " << duration.captured(1).toStdString() << ", mido " << mido;
}

TEST_F(ClefwardenExport, DisplayAndLayoutOfTheMelodyAloneAndWithDrums) {
  Compose(kMelody);
  const QString melody = Export("melody.mid");
  const int melodyNotes = NotesPerTrack(FormMidiFile->Chunks)[1];
  QSet<uint64_t> starts;  // the melody's note start times
  uint64_t time = 0;
  for (const midiseq::Command& e : FormMidiFile->Chunks[1].Data) {
    time += e.Ticks;
    if ((e.Status >> 4) == 9 && e.BParm2 > 0) starts.insert(time);
  }
  ASSERT_GT(melodyNotes, 10);

  // The one note track is shown on two staffs, its notes shared between them.
  const QString split = Dump("display", melody).out;
  EXPECT_TRUE(split.contains("\noptions: tracks yes; twoStaffs yes;")) << split.toStdString();
  EXPECT_TRUE(split.contains("\ndisplay tracks: 2\n"));
  EXPECT_EQ(Count(split, "^  note "), melodyNotes) << split.toStdString();

  const QString layout = Dump("layout", melody).out;
  EXPECT_TRUE(layout.contains("time 4/4, quarter 96, measure 384;")) << layout.toStdString();
  // Bars every 384 pulses from 0 on each staff, and one chord per note start of the melody.
  const auto bars =
      QRegularExpression("^  bar (\\d+):", QRegularExpression::MultilineOption).globalMatch(layout);
  int barCount = 0;
  for (auto it = bars; it.hasNext();) {
    const int at = it.next().captured(1).toInt();
    EXPECT_EQ(at % 384, 0) << "bar at " << at;
    ++barCount;
  }
  EXPECT_GT(barCount, 4);
  // One chord per note start, besides the parts of notes cut at a bar line, each of which
  // begins where a chord tied to it ends.
  QSet<int> tiedEnds;
  QList<int> chordStarts;
  const auto chords = QRegularExpression("^  chord (\\d+)\\.\\.(\\d+): ([^;]*);",
                                         QRegularExpression::MultilineOption)
                          .globalMatch(layout);
  for (auto it = chords; it.hasNext();) {
    const auto m = it.next();
    chordStarts << m.captured(1).toInt();
    if (m.captured(3).contains(QStringLiteral(" tied"))) tiedEnds << m.captured(2).toInt();
  }
  const auto begun = std::count_if(chordStarts.begin(), chordStarts.end(),
                                   [&](int at) { return !tiedEnds.contains(at); });
  EXPECT_EQ(int(begun), int(starts.size()));
  EXPECT_TRUE(layout.contains("clef treble") || layout.contains("clef bass"));
  EXPECT_TRUE(layout.endsWith("valid: yes\n"));

  Compose(kDrums);
  const QString drums = Export("drums.mid");
  const QString hidden = Dump("display", drums).out;
  EXPECT_TRUE(hidden.contains("\noptions: tracks yes,no; twoStaffs no;")) << hidden.toStdString();
  EXPECT_TRUE(hidden.contains("\ndisplay tracks: 1\ntrack 1: instrument "));
  EXPECT_FALSE(hidden.contains("channel 9"));
}

}  // namespace
}  // namespace e2e_export

// Reading one track of a project file for the import: the lines each track takes, and the
// files and lines that refuse it.
#include <gtest/gtest.h>

#include <functional>

#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "project/format/TrackImportReader.h"
#include "tests/project/FormatSupport.h"

namespace {

using namespace project_test;
using project::ImportedTrack;
using project::ProjectValue;
using project::ReadImportTrack;

// Cell number of step s (1..16) of box k (1..8) on track t's main row and off-beat row.
int MainCell(int t, int k, int s) {
  // A box holds 12 rows of 16 steps, 192 cells, and the boxes follow one another: track 3, box 2,
  // step 5 is 192 + 32 + 4 = 228.
  return (k - 1) * 192 + (t - 1) * 16 + (s - 1);
}
int OffBeatCell(int t, int k, int s) {
  // The off-beat cells come after the 8 * 192 = 1536 main cells. Only tracks 5 to 8 have such a
  // row, so a box takes 4 * 16 = 64 cells and t must lie in that range. The first step of track 7
  // in box 1 is 1536 + 32 = 1568.
  return 1536 + (k - 1) * 64 + (t - 5) * 16 + (s - 1);
}

// A song whose tracks all differ from one another, on every line a track has.
ProjectValue TracksApart() {
  ProjectValue v;
  for (int t = 1; t <= 4; ++t) {
    v.Song.Settings.programs[t] = static_cast<uint8_t>(10 + t);
    v.Song.Settings.trackVelocity[t] = static_cast<uint8_t>(20 + t);
    v.Song.Settings.pan[t] = static_cast<int16_t>(30 + t);
    v.Song.Settings.modulation[t] = static_cast<int16_t>(400 + t);
    v.Song.Settings.melodic[t] = {t == 2, t == 3, 40 + t, t % 2, t % 3, 10 + t, 5 + t};
  }
  for (int t = 5; t <= 12; ++t) v.Song.Settings.drum[t] = {t == 6, t == 7, t, 1 + t % 5, -t};
  for (int t = 1; t <= 12; ++t) v.Song.Settings.trackVolume[t] = 100 + t;
  v.sample9 = QStringLiteral("/samples/nine.wav");
  v.sample10 = QStringLiteral("/samples/ten.wav");
  const uint32_t colors[] = {kLime, kSkyBlue, kYellow, kAqua, kFuchsia, kTomato, kCadetBlue};
  for (int n = 0; n < project::kCells; ++n) {
    // Neighbouring steps are 5 colours apart modulo 7, the same step one row on is 5 * 16 + 1 =
    // 81, so 4 apart, and one box on 972, so 6 apart. A reader that slips by a step, a row or a
    // box therefore finds a wrong colour.
    v.Song.Cells.SetColor(n, colors[(n * 5 + n / 16) % 7]);
    if (project::HasNote(n)) {
      // The remainder keeps the notes within 0 to 127, and the key flag changes every seven cells,
      // out of step with the rows of 16.
      v.Song.Cells.SetNote(n, n % 128);
      v.Song.Cells.SetKey(n, n / 7 % 2);
    }
  }
  return v;
}

// What the import should find for track t of song v.
ImportedTrack Expected(const ProjectValue& v, int t) {
  ImportedTrack e;
  e.track = t;
  e.volumeBar = v.Song.Settings.trackVolume[t];
  for (int k = 1; k <= 8; ++k)
    for (int s = 1; s <= 16; ++s) {
      // The imported track numbers its own 128 steps from 0, apart from the song's cell numbers:
      // box 3, step 5 is 2 * 16 + 4 = 36.
      const size_t i = static_cast<size_t>((k - 1) * 16 + s - 1);
      const auto n = static_cast<size_t>(MainCell(t, k, s));
      e.cells[i].color = v.Song.Cells.Color(n);
      // Drum rows have no note or key lines in the file, so those members keep the defaults of a
      // new ImportedTrack.
      if (t <= 4) {
        e.cells[i].note = v.Song.Cells.NoteNumber(n);
        e.cells[i].key = v.Song.Cells.Key(n);
      }
      if (t >= 5 && t <= 8) e.offBeat[i] = v.Song.Cells.Color(OffBeatCell(t, k, s));
    }
  if (t <= 4) {
    e.program = v.Song.Settings.programs[t];
    e.velocity = v.Song.Settings.trackVelocity[t];
    e.pan = v.Song.Settings.pan[t];
    e.modulation = v.Song.Settings.modulation[t];
    // Only tracks 1 and 4 have a density line, and track 2 no width line.
    const song::MelodicTrack unread;
    e.melodic = v.Song.Settings.melodic[t];
    // The whole track is copied first and the members without a line are then put back to a new
    // track's values, as the reader leaves them.
    if (t != 1 && t != 4) e.melodic.density = unread.density;
    if (t == 2) e.melodic.width = unread.width;
  } else {
    e.drum = v.Song.Settings.drum[t];
    if (t == 9) e.sample = v.sample9;
    if (t == 10) e.sample = v.sample10;
  }
  return e;
}

QStringList Lines(const ProjectValue& v) {
  return CrLfLines(project::WriteProjectBytes(v));
}

// The tracks differ from one another, so a value read from a neighbour's line shows up as a
// mismatch. The expected values come from the song and not from the lines, which ties the reader
// to the writer's layout.
TEST(TrackImportReader, EachTrackTakesWhatTheWriterWroteForIt) {
  const ProjectValue v = TracksApart();
  const QStringList lines = Lines(v);
  for (int t = 1; t <= 12; ++t) {
    const project::TrackImportRead read = ReadImportTrack(lines, t);
    ASSERT_TRUE(read.ok) << t;
    EXPECT_EQ(read.value, Expected(v, t)) << "track " << t;
  }
  // A number outside the tracks reads no track at all.
  for (int t : {0, 13}) {
    // Such a read still succeeds: the result carries the number asked for and defaults in all
    // other members.
    const project::TrackImportRead read = ReadImportTrack(lines, t);
    ASSERT_TRUE(read.ok);
    ImportedTrack none;
    none.track = t;
    EXPECT_EQ(read.value, none);
  }
}

// The numbers are written out here instead of being taken from the writer, so a shift made in both
// writer and reader is noticed. Track 2, box c, step 5 is cell 20 of its box: 342 + 2 * 320 + 20 *
// 3 = 1042. Its note and key follow at 1043 and 1044.
TEST(TrackImportReader, LinesLandWhereTheFileMapPutsThem) {
  struct Case {
    int track;
    int line;
    const char* text;
    std::function<bool(const ImportedTrack&)> landed;
  };
  const int c5 = 2 * 16 + 4;  // box c, step 5
  const Case cases[] = {
      {2, 1042, "4278255360", [&](const ImportedTrack& v) { return v.cells[c5].color == kLime; }},
      {2, 1043, "61", [&](const ImportedTrack& v) { return v.cells[c5].note == 61; }},
      {2, 1044, "1", [&](const ImportedTrack& v) { return v.cells[c5].key == 1; }},
      {6, 1510, "4278255615", [](const ImportedTrack& v) { return v.cells[48].color == kAqua; }},
      {12, 2901, "4278255615", [](const ImportedTrack& v) { return v.cells[127].color == kAqua; }},
      {5, 2966, "4294902015", [](const ImportedTrack& v) { return v.offBeat[16] == kFuchsia; }},
      {8, 3413, "4294902015", [](const ImportedTrack& v) { return v.offBeat[127] == kFuchsia; }},
      {9, 160, "/s/nine.wav", [](const ImportedTrack& v) { return v.sample == "/s/nine.wav"; }},
      {10, 161, "0", [](const ImportedTrack& v) { return v.sample.isEmpty(); }},
      {7, 119, "77", [](const ImportedTrack& v) { return v.volumeBar == 77; }},
      {3, 225, "11", [](const ImportedTrack& v) { return v.melodic.width == 11; }},
      {4, 244, "33", [](const ImportedTrack& v) { return v.melodic.density == 33; }},
      {1, 182, "2", [](const ImportedTrack& v) { return v.melodic.chord == 2; }},
      {1, 35, "300", [](const ImportedTrack& v) { return v.program == 44; }},  // low 8 bits
      {11, 322, "45", [](const ImportedTrack& v) { return v.drum.sound == 45; }},
      {12, 331, "1", [](const ImportedTrack& v) { return v.drum.solo; }},
      {12, 332, "yes", [](const ImportedTrack& v) { return !v.drum.mute; }},  // only "1" is on
  };
  const QStringList blank = Lines(ProjectValue());
  for (const Case& c : cases) {
    // Each case changes its own copy of the blank file, so no earlier change can satisfy a later
    // check.
    QStringList lines = blank;
    lines[c.line] = QString::fromUtf8(c.text);
    const project::TrackImportRead read = ReadImportTrack(lines, c.track);
    ASSERT_TRUE(read.ok) << c.line;
    EXPECT_TRUE(c.landed(read.value)) << "line " << c.line;
  }
}

TEST(TrackImportReader, OnlyAProjectFileAndTheTracksOwnLinesDecide) {
  struct Case {
    const char* what;
    std::function<void(QStringList&)> change;
    int track;
    bool ok;
    int line;
    QString error;
  };
  auto set = [](int n, const char* text) {
    return [=](QStringList& l) { l[n] = QString::fromUtf8(text); };
  };
  const QString invalid = "Invalid project file!";
  // A refusal of the whole file, for its length or its header, reports line -1; a bad value
  // reports the line it stands on. A successful read also has -1 and an empty error.
  const Case cases[] = {
      {"3540 lines", [](QStringList& l) { l.removeLast(); }, 1, false, -1, invalid},
      {"3542 lines", [](QStringList& l) { l << "0"; }, 1, false, -1, invalid},
      {"header case", set(0, "zentrillo7ProjectFile"), 5, false, -1, invalid},
      {"header blank", set(0, "Zentrillo7ProjectFile "), 5, false, -1, invalid},
      {"generation 6", set(0, "Zentrillo6ProjectFile"), 5, true, -1, {}},
      {"generation 5", set(0, "Zentrillo5ProjectFile"), 5, true, -1, {}},
      {"colour of box c, step 5", set(1090, "abc"), 3, false, 1090,
       "'abc' is not a valid floating point value"},
      {"the same line, another track", set(1090, "abc"), 4, true, -1, {}},
      {"note above 127, taken as it stands", set(343, "128"), 1, true, -1, {}},
      {"root", set(197, "x"), 2, false, 197, "'x' is not a valid integer value"},
      {"empty volume bar", set(124, ""), 12, false, 124, "'' is not a valid integer value"},
      {"drum sound", set(256, "1.5"), 5, false, 256, "'1.5' is not a valid integer value"},
      {"first off-beat of track 7", set(2934, "abc"), 7, false, 2934,
       "'abc' is not a valid floating point value"},
      {"track 7's off-beat row, track 11", set(2934, "abc"), 11, true, -1, {}},
      {"the tempo, no track's line", set(33, "fast"), 9, true, -1, {}},
  };
  const QStringList good = Lines(TracksApart());
  for (const Case& c : cases) {
    QStringList lines = good;
    c.change(lines);
    const project::TrackImportRead read = ReadImportTrack(lines, c.track);
    EXPECT_EQ(read.ok, c.ok) << c.what;
    EXPECT_EQ(read.line, c.line) << c.what;
    EXPECT_EQ(read.error, c.error) << c.what;
  }
}

}  // namespace

// The older project file alone: its line map, the golden files byte for byte, and which files
// the reader takes and refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "project/oldformat/OldProjectFile.h"
#include "song/NoteCells.h"
#include "tests/project/FormatSupport.h"

namespace {

using namespace project_test;
using oldformat::OldProjectValue;

QString Golden(const char* name) {
  return QDir(QStringLiteral(ZT_OLDFORMAT_DATA)).filePath(QString::fromLatin1(name));
}

OldProjectValue BlankSong() {
  OldProjectValue v;
  for (int t = 1; t <= 12; ++t) v.trackVolume[t] = -126;
  for (int t = 2; t <= 4; ++t) v.root[t] = 48;
  return v;
}

// Something on every kind of line: a fractional tempo, both ends of the volume bars, an audio
// file, the extreme note names, hits on main and off-beat cells at the ends of their lines.
OldProjectValue SongWithEverything() {
  OldProjectValue v;
  v.root1 = 40;
  v.key = 1;
  v.width = 12;
  v.density = 25;
  v.repeat = 3;
  v.tempo = 127.5;
  v.audioVolume = -10000;
  for (int t = 1; t <= 12; ++t) v.trackVolume[t] = -(100 + t);
  v.trackVolume[1] = -126;
  v.trackVolume[2] = 0;
  v.instrument = {0, 5, 40, 0, 127};
  const int drums[] = {0, 60, 10, 20, 30, 35, 9, 15};
  for (int t = 5; t <= 12; ++t) v.drumSound[t] = drums[t - 5];
  v.audioFile = QStringLiteral("/music/Song.mp3");
  v.root = {0, 0, 48, 60, 36};
  using song::MainCellNr;
  using song::OffBeatCellNr;
  v.note[MainCellNr(1, 1, 1)] = 60;
  v.note[MainCellNr(1, 1, 2)] = 61;
  v.note[MainCellNr(2, 3, 7)] = 12;
  v.note[MainCellNr(3, 5, 9)] = 72;
  v.note[MainCellNr(4, 6, 16)] = 128;
  for (int n :
       {MainCellNr(5, 1, 1), OffBeatCellNr(5, 1, 1), OffBeatCellNr(5, 2, 1), MainCellNr(6, 2, 5),
        OffBeatCellNr(8, 6, 16), MainCellNr(9, 1, 1), MainCellNr(10, 4, 4), MainCellNr(12, 6, 16)})
    v.hit[n] = true;
  return v;
}

TEST(OldProjectLineMap, CellsMapToTheirLinesAndBack) {
  using song::MainCellNr;
  using song::OffBeatCellNr;
  struct Case {
    int cell;
    int line;
  } cases[] = {
      {0, 63},                           // box a, track 1, step 1
      {1023, 446},                       // box f, track 4, step 16
      {64, 447},                         // box a, track 5, step 1
      {1536, 448},                       // its off-beat cell
      {MainCellNr(5, 1, 2), 449},        // the next step follows the off-beat cell
      {MainCellNr(6, 1, 1), 447 + 192},  // a drum track of main and off-beat lines
      {1919, 1214},                      // box f, track 8, step 16, off-beat
      {128, 1215},                       // box a, track 9, step 1
      {1151, 1598},                      // box f, track 12, step 16
      {MainCellNr(1, 7, 1), -1},         // boxes g and h have no line
      {OffBeatCellNr(8, 8, 16), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(oldformat::CellLine(c.cell), c.line);
    if (c.line >= 0) {
      EXPECT_EQ(oldformat::LineCell(c.line), c.cell);
    }
  }
  // Every line from 63 to 1598 holds exactly one cell, and no other line holds one.
  int cells = 0;
  for (int l = 0; l < oldformat::kLineCount; ++l) {
    const int n = oldformat::LineCell(l);
    EXPECT_EQ(n >= 0, l >= 63 && l <= 1598) << l;
    if (n < 0) continue;
    EXPECT_EQ(oldformat::CellLine(n), l);
    ++cells;
  }
  EXPECT_EQ(cells, 1536);
}

TEST(OldProjectFile, GoldenFilesAreWrittenByteForByteAndReadBackToTheSameBytes) {
  struct Case {
    const char* file;
    OldProjectValue value;
  } cases[] = {{"Blank.pmo", BlankSong()}, {"Song.pmo", SongWithEverything()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QByteArray golden = ReadAll(Golden(c.file));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(oldformat::WriteOldProjectBytes(c.value), golden);
    const oldformat::OldReadResult read = oldformat::ReadOldProjectBytes(golden);
    ASSERT_TRUE(read.ok) << read.line;
    EXPECT_EQ(oldformat::WriteOldProjectBytes(read.value), golden);
  }
  // Spot checks of the rich song against the line map, independent of the writer's tables.
  const QStringList lines = CrLfLines(ReadAll(Golden("Song.pmo")));
  ASSERT_EQ(lines.size(), 1603);
  EXPECT_EQ(lines.at(0), "Tunewrack2ProjectFile");
  EXPECT_EQ(lines.at(6), "127.5");
  EXPECT_EQ(lines.at(7), "-10000");
  EXPECT_EQ(lines.at(9), "0");  // never "-0"
  EXPECT_EQ(lines.at(58), "/music/Song.mp3");
  EXPECT_EQ(lines.at(59), "48");
  EXPECT_EQ(lines.at(63), "60");
  EXPECT_EQ(lines.at(446), "128");
  EXPECT_EQ(lines.at(447), "1");
  EXPECT_EQ(lines.at(448), "1");
  EXPECT_EQ(lines.at(1214), "1");
  EXPECT_EQ(lines.at(1215), "1");
  EXPECT_EQ(lines.at(1598), "1");
  EXPECT_EQ(CrLfLines(ReadAll(Golden("Blank.pmo"))).at(58), "");
}

TEST(OldProjectFile, TheReaderTakesTheFilesOfTheFormatAndRefusesTheRest) {
  const QStringList song = CrLfLines(ReadAll(Golden("Song.pmo")));
  ASSERT_EQ(song.size(), 1603);
  const auto edited = [&](int line, const QString& text) {
    QStringList lines = song;
    lines[line] = text;
    return JoinCrLf(lines);
  };
  QStringList shorter = song;
  shorter.removeLast();
  QStringList longer = song;
  longer.append(QStringLiteral("0"));
  struct Case {
    const char* what;
    QByteArray bytes;
    int refusedLine;  // 0 for a file that reads
  } cases[] = {
      {"the file", JoinCrLf(song), 0},
      {"1602 lines", JoinCrLf(shorter), -1},
      {"1604 lines", JoinCrLf(longer), -1},
      {"the header in other case", edited(0, "tunewrack2projectfile"), -1},
      {"the first generation's header", edited(0, "TunewrackProjectFile"), 0},
      {"a signature", "\xEF\xBB\xBF" + JoinCrLf(song), 0},
      {"LF alone", song.join('\n').toUtf8() + '\n', 0},
      {"no break after the last line", song.join("\r\n").toUtf8(), 0},
      {"a settings line that is no number", edited(3, "12a"), 3},
      {"an empty settings line", edited(20, ""), 20},
      {"a root line beyond 32 bits", edited(60, "4294967296"), 60},
      {"a note line that is no number", edited(100, "6O"), 100},
      {"a tempo that is no number", edited(6, "fast"), 6},
      {"a tempo with an exponent", edited(6, "1e2"), 6},
      {"a drum line of any text", edited(447, "x"), 0},
      {"a tempo with a comma", edited(6, "127,5"), 0},
      {"an unread line of any text", edited(40, "anything"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const oldformat::OldReadResult r = oldformat::ReadOldProjectBytes(c.bytes);
    EXPECT_EQ(r.ok, c.refusedLine == 0);
    if (!r.ok) {
      EXPECT_EQ(r.line, c.refusedLine);
    }
  }
  // What the accepted edits read as.
  EXPECT_TRUE(oldformat::ReadOldProjectBytes(edited(447, "x")).value.hit[64]);
  EXPECT_FALSE(oldformat::ReadOldProjectBytes(edited(447, "0")).value.hit[64]);
  EXPECT_EQ(oldformat::ReadOldProjectBytes(edited(6, "127,5")).value.tempo, 127.5);
}

TEST(OldProjectFile, EveryTempoIsWrittenAsTheReaderTakesItAndReadsBackAlike) {
  struct Case {
    double tempo;
    const char* text;
  } cases[] = {{130, "130"},
               {127.5, "127.5"},
               {1e20, "100000000000000000000"},
               {-3e15, "-3000000000000000"},
               {1e-6, "0.000001"},
               {-2e-17, "0"},
               {-0.0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(oldformat::TempoText(c.tempo), c.text);
    double read = 0;
    ASSERT_TRUE(oldformat::ParseTempo(c.text, read));
    EXPECT_EQ(oldformat::TempoText(read), c.text);
  }
}

TEST(OldProjectFile, AFileReadWithASignatureIsWrittenBackWithIt) {
  const QByteArray golden = ReadAll(Golden("Song.pmo"));
  const QString text = QString::fromUtf8(golden);
  const QByteArray signedUtf8 = "\xEF\xBB\xBF" + golden;
  QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  const QByteArray signedUtf16 = utf16.encode(text);
  for (const QByteArray& bytes : {signedUtf8, signedUtf16}) {
    const oldformat::OldReadResult r = oldformat::ReadOldProjectBytes(bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(oldformat::WriteOldProjectBytes(r.value), bytes);
  }
}

TEST(OldProjectFile, SavingReplacesTheFileWholeAndALargeFileIsRefusedUnread) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("Song.pmo");
  QString error;
  ASSERT_TRUE(oldformat::SaveOldProjectFile(path, SongWithEverything(), &error))
      << error.toStdString();
  EXPECT_EQ(ReadAll(path), ReadAll(Golden("Song.pmo")));
  EXPECT_TRUE(oldformat::ReadOldProjectFile(path).ok);

  // A missing folder: the reason is reported and nothing is created.
  const QString missing = QDir(dir.path()).filePath("none/Song.pmo");
  EXPECT_FALSE(oldformat::SaveOldProjectFile(missing, SongWithEverything(), &error));
  EXPECT_FALSE(error.isEmpty());

  // The song padded past 1 MiB on a line the reader never looks at.
  QStringList lines = CrLfLines(ReadAll(path));
  lines[40] = QString(oldformat::kMaxFileSize, u'0');
  ASSERT_TRUE(WriteAll(path, JoinCrLf(lines)));
  EXPECT_TRUE(oldformat::ReadOldProjectBytes(ReadAll(path)).ok);
  const oldformat::OldReadResult big = oldformat::ReadOldProjectFile(path);
  EXPECT_FALSE(big.ok);
  EXPECT_EQ(big.line, -1);
  QString readError;
  EXPECT_EQ(oldformat::ReadOldProjectFile(missing, &readError).line, -2);
  EXPECT_FALSE(readError.isEmpty());
}

}  // namespace

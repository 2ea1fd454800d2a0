// Reading project files back: what the writer wrote comes back whole, and a damaged file gives
// no value and says where and why.
#include <gtest/gtest.h>

#include <functional>

#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "tests/project/FormatSupport.h"

namespace {

using namespace project_test;
using project::ProjectValue;
using project::ReadProjectBytes;
using project::WriteProjectBytes;

QStringList BlankLines() {
  return CrLfLines(WriteProjectBytes(ProjectValue()));
}

TEST(ProjectReader, WhatTheWriterWroteComesBackWhole) {
  // The blank song alone would not do: a field the reader skipped would keep its default and still
  // compare equal.
  for (const ProjectValue& v : {ProjectValue(), RichSong()}) {
    const project::ReadResult r = ReadProjectBytes(WriteProjectBytes(v));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.value == v);
  }
  // The file on disk does not come from the writer under test, so a change made alike in writer
  // and reader still shows up here.
  const project::ReadResult golden =
      ReadProjectBytes(ReadAll(ZT_TEST_DATA "/project/BlankSong.ztl"));
  ASSERT_TRUE(golden.ok);
  EXPECT_TRUE(golden.value == ProjectValue());
}

// Two values are equal exactly when they write the same file; a cell read back names its note.
TEST(ProjectReader, TwoValuesAreEqualWhenTheirFilesAre) {
  const ProjectValue base = RichSong();
  const int drum = song::MainCellNr(5, 1, 1);
  // The changes are held as std::function because each lambda has its own type, and some of them
  // capture the drum cell's number.
  const struct {
    const char* what;
    std::function<void(ProjectValue&)> change;
  } cases[] = {
      {"colour of a drum cell", [=](ProjectValue& v) { v.Song.Cells.SetColor(drum, kSkyBlue); }},
      {"colour of an off-beat cell", [](ProjectValue& v) { v.Song.Cells.SetColor(2047, kTomato); }},
      {"note of a note cell", [](ProjectValue& v) { v.Song.Cells.SetNote(0, 61); }},
      {"key of a note cell", [](ProjectValue& v) { v.Song.Cells.SetKey(63, 0); }},
      {"note of a drum cell", [=](ProjectValue& v) { v.Song.Cells.SetNoteNumber(drum, 61); }},
      {"key of a drum cell", [=](ProjectValue& v) { v.Song.Cells.SetKey(drum, 1); }},
      {"hint of a note cell", [](ProjectValue& v) { v.Song.Cells.SetHint(0, QString()); }},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so changes do not add up from one case to the next.
    ProjectValue changed = base;
    c.change(changed);
    // The test does not say which changes reach the file, only that operator== and the writer
    // agree on each. A field added to one of them but not to the other breaks this.
    EXPECT_EQ(changed == base, WriteProjectBytes(changed) == WriteProjectBytes(base)) << c.what;
  }
  ProjectValue unnamed = base;
  // The hint is emptied before writing, so the "C4" found after reading can't be a copy of the one
  // held here. Cell 32 keeps its hint and stands for the untouched cells.
  unnamed.Song.Cells.SetHint(0, QString());
  const project::ReadResult r = ReadProjectBytes(WriteProjectBytes(unnamed));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.Song.Cells.Hint(0), "C4");
  EXPECT_EQ(r.value.Song.Cells.Hint(32), "G9");
}

TEST(ProjectReader, FilesThatAreNoProjectFiles) {
  QStringList lines = BlankLines();
  struct Case {
    const char* what;
    // Called only when the case runs. The lambdas see the shared lines by reference, and those
    // that change the header do so in their own copy.
    std::function<QByteArray()> bytes;
  };
  const Case cases[] = {
      {"3540 lines", [&] { return JoinCrLf(lines.mid(0, 3540)); }},
      {"3542 lines", [&] { return JoinCrLf(lines + QStringList{"0"}); }},
      {"an empty last line added", [&] { return JoinCrLf(lines) + "\r\n"; }},
      {"header in other letter case",
       [&] {
         QStringList l = lines;
         l[0] = "zentrillo7ProjectFile";
         return JoinCrLf(l);
       }},
      {"header of another program",
       [&] {
         QStringList l = lines;
         l[0] = "Tunewrack2ProjectFile";
         return JoinCrLf(l);
       }},
      {"nothing", [] { return QByteArray(); }},
  };
  for (const Case& c : cases) {
    const project::ReadResult r = ReadProjectBytes(c.bytes());
    EXPECT_FALSE(r.ok) << c.what;
    // With the file refused as a whole there is no line to blame, and -1 says so. A bad value in a
    // file of the right shape gives its line instead, as ConversionsLineByLine checks.
    EXPECT_EQ(r.line, -1) << c.what;
    EXPECT_EQ(r.error, "Invalid project file!") << c.what;
  }
}

TEST(ProjectReader, AcceptedSpellingsOfAFile) {
  const QStringList lines = BlankLines();
  const QByteArray crlf = JoinCrLf(lines);
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  QStringList v6 = lines, v5 = lines;
  // Only the header differs; the lines below it keep the layout of the current one.
  v6[0] = "Zentrillo6ProjectFile";
  v5[0] = "Zentrillo5ProjectFile";
  // chopped(2) takes off just the final CR and LF, so the count stays at 3541 lines.
  const Case cases[] = {
      {"UTF-8 signature", "\xEF\xBB\xBF" + crlf},
      {"LF only", (lines.join('\n') + '\n').toUtf8()},
      {"no break after the last line", crlf.chopped(2)},
      {"older header 6", JoinCrLf(v6)},
      {"older header 5", JoinCrLf(v5)},
  };
  for (const Case& c : cases) {
    const project::ReadResult r = ReadProjectBytes(c.bytes);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.error.toStdString();
    EXPECT_TRUE(r.value == ProjectValue()) << c.what;
  }
}

// One line of the blank song changed, and what reading makes of it.
struct LineCase {
  int line;
  const char* text;
  bool ok;
  // Left empty in the rows that are refused. Calling an empty std::function throws, so the loop
  // calls it only where ok is true.
  std::function<bool(const ProjectValue&)> check;  // for a file that is read
  const char* error = "";                          // for one that is not
};

TEST(ProjectReader, ConversionsLineByLine) {
  const LineCase cases[] = {
      // Whole numbers.
      {113, "  100", true, [](auto& v) { return v.Song.Settings.trackVolume[1] == 100; }},
      {113, "+100", true, [](auto& v) { return v.Song.Settings.trackVolume[1] == 100; }},
      {113, "$64", true, [](auto& v) { return v.Song.Settings.trackVolume[1] == 100; }},
      {113, "0x64", true, [](auto& v) { return v.Song.Settings.trackVolume[1] == 100; }},
      {113, "X64", true, [](auto& v) { return v.Song.Settings.trackVolume[1] == 100; }},
      {113, "-2147483648", true,
       [](auto& v) { return v.Song.Settings.trackVolume[1] == INT32_MIN; }},
      {113, "100 ", false, {}, "'100 ' is not a valid integer value"},
      {113, "", false, {}, "'' is not a valid integer value"},
      {113, "1.5", false, {}, "'1.5' is not a valid integer value"},
      {113, "2147483648", false, {}, "'2147483648' is not a valid integer value"},
      {113, "abc", false, {}, "'abc' is not a valid integer value"},
      {35, "300", true,
       [](auto& v) { return v.Song.Settings.programs[1] == 44; }},  // a byte keeps 8 bits
      {68, "70000", true, [](auto& v) { return v.Song.Settings.ch10Volume == 4464; }},
      // Reals: the tempo, the colours and the slot lights.
      {33, "127,5", true, [](auto& v) { return v.Song.Settings.tempo == 127.5; }},
      {33, "fast", false, {}, "'fast' is not a valid floating point value"},
      {33, "1e2", true, [](auto& v) { return v.Song.Settings.tempo == 100; }},
      {33, "12 0", false, {}, "'12 0' is not a valid floating point value"},
      {342, "4284456608.0", true, [](auto& v) { return v.Song.Cells.Color(0) == kCadetBlue; }},
      {342, "4294967296", true, [](auto& v) { return v.Song.Cells.Color(0) == 0; }},
      {342, "-1", true, [](auto& v) { return v.Song.Cells.Color(0) == 0; }},
      {342, "red", false, {}, "'red' is not a valid floating point value"},
      {343, "x", false, {}, "'x' is not a valid integer value"},
      // Notes as they stand, also past the MIDI notes; keys taken as major or minor.
      {343, "127", true, [](auto& v) { return v.Song.Cells.NoteNumber(0) == 127; }},
      {343, "200", true, [](auto& v) { return v.Song.Cells.NoteNumber(0) == 200; }},
      {343, "-1", true, [](auto& v) { return v.Song.Cells.NoteNumber(0) == -1; }},
      {344, "7", true, [](auto& v) { return v.Song.Cells.Key(0) == 1; }},
      {344, "-3", true, [](auto& v) { return v.Song.Cells.Key(0) == 0; }},
      {3413, "4294902015", true, [](auto& v) { return v.Song.Cells.Color(2047) == kFuchsia; }},
      {3414, "69.6", true, [](auto& v) { return v.Song.Slot[1].Led == 69.6; }},
      // Flags: on exactly for "1".
      {173, "1", true, [](auto& v) { return v.audioSolo; }},
      {173, "yes", true, [](auto& v) { return !v.audioSolo; }},
      {173, " 1", true, [](auto& v) { return !v.audioSolo; }},
      // Slots: empty, a box, a number outside 1 to 8 counts as empty, a word is refused.
      {3415, "", true, [](auto& v) { return v.Song.Slot[1].Box == 0; }},
      {3415, "9", true, [](auto& v) { return v.Song.Slot[1].Box == 0; }},
      {3415, "0", true, [](auto& v) { return v.Song.Slot[1].Box == 0; }},
      {3533, "8", true, [](auto& v) { return v.Song.Slot[60].Box == 8; }},
      {3415, "b", false, {}, "'b' is not a valid integer value"},
      // Texts; "0" stands for no sample and no audio file.
      {160, "0", true, [](auto& v) { return v.sample9.isEmpty(); }},
      {161, "/s/a b.wav", true, [](auto& v) { return v.sample10 == "/s/a b.wav"; }},
      {171, "0", true, [](auto& v) { return v.audioFile.isEmpty(); }},
      {172, "/l/Song.txt", true, [](auto& v) { return v.lyricsFile == "/l/Song.txt"; }},
      // Lines a song never takes back: a word keeps the default.
      {21, "abc", true, [](auto& v) { return v.midiOut == 0; }},
      {58, "", true, [](auto& v) { return v.masterVolume == -126; }},
      {25, "-3", true, [](auto& v) { return v.sampleRate == 48000; }},
      // Reserved lines carry nothing.
      {22, "anything", true, [](auto& v) { return v == ProjectValue(); }},
      {181, "9", true, [](auto& v) { return v == ProjectValue(); }},
      {3540, "x", true, [](auto& v) { return v == ProjectValue(); }},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " '" << c.text << "'");
    // Made anew for each row, so the file differs from the blank song in one line only.
    QStringList lines = BlankLines();
    lines[c.line] = QString::fromUtf8(c.text);
    const project::ReadResult r = ReadProjectBytes(JoinCrLf(lines));
    // An ASSERT leaves the whole test, so the rows after a mismatch are not run. It also keeps the
    // check below from looking at the value of a file that was refused.
    ASSERT_EQ(r.ok, c.ok) << r.error.toStdString();
    if (c.ok) {
      EXPECT_TRUE(c.check(r.value));
    } else {
      EXPECT_EQ(r.line, c.line);
      // Compared as std::string, which compares the characters and prints both texts when they
      // differ.
      EXPECT_EQ(r.error.toStdString(), c.error);
    }
  }
}

TEST(ProjectReader, TheFirstBadLineIsTheOneReported) {
  QStringList lines = BlankLines();
  lines[500] = "bad";
  lines[114] = "worse";
  const project::ReadResult r = ReadProjectBytes(JoinCrLf(lines));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 114);
  EXPECT_EQ(r.error, "'worse' is not a valid integer value");
}

}  // namespace

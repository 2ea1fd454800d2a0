// The project file's lines: the golden blank song, and each kind of line at its number in its
// form.
#include <gtest/gtest.h>

#include <algorithm>

#include "project/format/ProjectWriter.h"
#include "tests/project/FormatSupport.h"

namespace {

using namespace project_test;
using project::ProjectValue;
using project::WriteProjectBytes;

// The lines are compared one by one first, so that a failure names the first line that differs;
// the comparison of the whole bytes then catches a wrong line end or a missing or extra line.
TEST(ProjectWriter, ABlankSongIsTheGoldenFileByteForByte) {
  const QByteArray golden = ReadAll(ZT_TEST_DATA "/project/BlankSong.ztl");
  ASSERT_FALSE(golden.isEmpty());
  const QByteArray written = WriteProjectBytes(ProjectValue());
  const QStringList lines = CrLfLines(written), goldenLines = CrLfLines(golden);
  // Running to the shorter of the two lists keeps at() inside both when their lengths differ.
  for (int i = 0; i < std::min(lines.size(), goldenLines.size()); ++i)
    ASSERT_EQ(lines.at(i), goldenLines.at(i)) << "line " << i;
  EXPECT_TRUE(written == golden);
  EXPECT_EQ(CrLfLines(written).size(), 3541);
  EXPECT_TRUE(written.endsWith("\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"));
  EXPECT_FALSE(written.endsWith("\r\n\r\n"));
}

TEST(ProjectWriter, EveryKindOfLineStandsAtItsNumberInItsForm) {
  const QStringList lines = CrLfLines(WriteProjectBytes(RichSong()));
  ASSERT_EQ(lines.size(), 3541);
  struct Case {
    int line;
    const char* text;
  };
  const Case cases[] = {
      {0, "Zentrillo7ProjectFile"},
      {1, "1"},
      {20, "1"},
      {21, "2"},
      {22, "0"},
      {23, "41"},
      {24, "3"},
      {25, "44100"},
      {26, "16"},
      {28, "1"},
      {29, "-1"},  // nothing selected
      {32, "-1500"},
      {33, "127.5"},
      {35, "7"},
      {50, "112"},
      {51, "1"},
      {52, "0"},
      {58, "-100"},
      {59, "101"},
      {62, "104"},
      {63, "0"},
      {68, "-5"},
      {75, "20"},
      {76, "10"},
      {85, "127"},
      {92, "-16256"},
      {96, "-400"},
      {102, "-300"},
      {109, "8192"},
      {110, "-1"},
      {111, "9"},
      {112, "10000"},
      {113, "10"},
      {124, "120"},
      {138, "0"},
      {139, "39"},
      {148, "30"},
      {149, "3"},
      {150, "7"},
      {160, "0"},  // no sample
      {161, "/samples/Kick \u00e9.wav"},
      {171, "/music/Song.ogg"},
      {172, "/music/Song.txt"},
      {173, "1"},
      {174, "1"},
      // Track 1's block of 19 lines, then blocks of 20.
      {175, "1"},
      {177, "1"},
      {178, "60"},
      {179, "1"},
      {181, "1"},
      {182, "2"},
      {185, "25"},
      {186, "3"},
      {193, "0"},
      {195, "1"},
      {200, "2"},
      {201, "1"},
      {204, "0"},  // track 2 has no density
      {205, "0"},  // nor width
      {220, "3"},
      {224, "0"},  // track 3 has no density
      {225, "9"},
      {234, "0"},
      {237, "96"},
      {240, "4"},
      {244, "1"},
      {245, "24"},
      {254, "1"},
      {255, "1"},
      {256, "0"},
      {257, "5"},
      {258, "-1"},
      {264, "0"},
      {331, "0"},
      {332, "1"},
      {333, "60"},
      {334, "2"},
      {335, "-13"},
      {341, "0"},
      // Cells: colour, note and key of a1; the last key of the melodic rows; drum rows; the
      // off-beat rows.
      {342, "4278255360"},
      {343, "60"},
      {344, "1"},
      {345, "4284456608"},
      {438, "4294902015"},  // a33, the chord track's first step
      {439, "127"},
      {533, "1"},
      {534, "4278255615"},
      {661, "4287090411"},
      {662, "4284456608"},
      {722, "4294967040"},  // b21: a pending cell of box 2
      {723, "0"},
      {2901, "4278255615"},
      {2902, "4294902015"},
      {2903, "4294927175"},
      {2966, "4287090411"},  // B65_
      {3413, "4294902015"},
      // Slots: light, then text; an empty slot has an empty text.
      {3414, "70"},
      {3415, "3"},
      {3417, "8"},
      {3430, "0"},
      {3431, "1"},
      {3432, "30"},
      {3433, ""},
      {3532, "30"},
      {3533, "2"},
      {3534, "0"},
      {3540, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lines.at(c.line), QString::fromUtf8(c.text)) << "line " << c.line;
}

TEST(ProjectWriter, RoundedAndTempoForms) {
  ProjectValue v;
  struct Case {
    double led;
    const char* text;
  };
  // Slot lights are the one floating value the writer rounds itself: halves go to even.
  const Case leds[] = {{62.5, "62"},
                       {63.5, "64"},
                       {-0.5, "0"},
                       {99.4, "99"},
                       {70, "70"},
                       {1e30, "9223372036854775807"},
                       {-1e30, "-9223372036854775808"}};
  // 62.5 goes down to 62 and 63.5 up to 64, -0.5 loses its minus sign, and a light too large for a
  // signed 64-bit number stops at the end of that range.
  for (const Case& c : leds) {
    v.Song.Slot[1].Led = c.led;
    EXPECT_EQ(CrLfLines(WriteProjectBytes(v)).at(3414), c.text) << c.led;
  }
  struct Tempo {
    double bpm;
    const char* text;
  };
  // A whole tempo is written without a decimal point, a half with one digit after it.
  for (const Tempo& t : {Tempo{130, "130"}, Tempo{127.5, "127.5"}, Tempo{40, "40"},
                         Tempo{219.5, "219.5"}, Tempo{220, "220"}})
    EXPECT_EQ(project::TempoText(t.bpm), t.text) << t.bpm;
}

TEST(ProjectWriter, AnyColourIsWrittenUnsignedAndAnySlotBoxOutsideOneToEightAsEmpty) {
  ProjectValue v;
  v.Song.Cells.SetColor(5, 0);
  v.Song.Cells.SetColor(70, 0x80000000u);
  v.Song.Slot[3].Box = 9;
  v.Song.Slot[4].Box = -1;
  const QStringList lines = CrLfLines(WriteProjectBytes(v));
  // Cell 5 is melodic, so its colour stands 5 * 3 = 15 lines after the first. Cell 70 is a drum
  // cell: the 64 melodic cells before it fill 192 lines, and 342 + 192 + (70 - 64) is 470 + 70.
  EXPECT_EQ(lines.at(342 + 15), "0");
  EXPECT_EQ(lines.at(470 + 70), "2147483648");
  EXPECT_EQ(lines.at(3419), "");
  EXPECT_EQ(lines.at(3421), "");
}

TEST(ProjectWriter, ATextWithALineBreakIsFound) {
  ProjectValue v;
  EXPECT_TRUE(project::TextWithLineBreak(v).isEmpty());
  // A fresh project for each field leaves it as the single one with a break, so a field that the
  // search passes over cannot hide behind another.
  for (QString ProjectValue::*field : {&ProjectValue::sample9, &ProjectValue::sample10,
                                       &ProjectValue::audioFile, &ProjectValue::lyricsFile}) {
    ProjectValue broken;
    broken.*field = QStringLiteral("/a/b\r\nc.wav");
    EXPECT_EQ(project::TextWithLineBreak(broken), broken.*field);
    broken.*field = QStringLiteral("/a/b\nc.wav");
    EXPECT_FALSE(project::TextWithLineBreak(broken).isEmpty());
  }
  // v is still blank up to here, so the lone carriage return can come from nowhere but the MIDI
  // inputs.
  v.midiInputs[4] = QStringLiteral("1\r");
  EXPECT_EQ(project::TextWithLineBreak(v), QStringLiteral("1\r"));
}

}  // namespace

/*
 * Tests the properties file as a plain list of lines, without windows or devices. The defaults
 * must match a stored golden copy and pass the validity check. That check is then tried on copies
 * of the defaults with a single line changed, and on lists that are too long or too short.
 */
#include <gtest/gtest.h>
#include <QFile>

#include "platform/core/TextFile.h"
#include "shell/PropFile.h"

namespace {

namespace pf = prop_file;

pf::Limits TypicalLimits() {
  pf::Limits l;
  // Colour positions count from 0, so 146 is the last valid one and 147 is refused.
  l.lyricColors = 147;
  return l;
}

TEST(PropFile, DefaultsAreTheSixtyGoldenLines) {
  QStringList golden;
  ASSERT_TRUE(platform::LoadLines(
      QStringLiteral(ZT_TEST_DATA "/shell/Zentrillo72Properties.default"), golden));
  EXPECT_EQ(pf::DefaultLines(), golden);
  EXPECT_TRUE(pf::IsValid(golden, TypicalLimits()));
  // The program lines start with channel 1, so the line after the first belongs to channel 2.
  EXPECT_EQ(pf::Value(golden, pf::kFirstInstr + 1), 25);
  EXPECT_EQ(pf::Value(golden, pf::kLyricColor), 21);
}

TEST(PropFile, ValidityTable) {
  struct Case {
    const char* name;
    int line;  // -1: change the list itself
    QString value;
    bool valid;
  } cases[] = {
      {"header in other letter case", 0, "zentrillo7PropFile", false},
      {"MIDI input not 0 or 1 (only \"1\" opens the device)", 5, "2", true},
      {"MIDI input not a number", 20, "on", true},
      {"MIDI output none (the first device is kept)", pf::kMidiOut, "-1", true},
      {"MIDI output below none", pf::kMidiOut, "-2", false},
      {"MIDI output beyond today's devices (unplugged)", pf::kMidiOut, "7", true},
      {"program 128", pf::kFirstInstr, "128", false},
      {"program 127", pf::kFirstInstr + 3, "127", true},
      {"channel line holds anything numeric", pf::kChannel, "99", true},
      {"channel line that is no number (never read back)", pf::kChannel, "ch", true},
      {"sample rate position 4", pf::kSampleRate, "4", false},
      {"bits position -1", pf::kBits, "-1", false},
      {"playback none", pf::kPlayDevice, "-1", true},
      {"record below none", pf::kRecDevice, "-2", false},
      {"record format that is no number (Ogg)", pf::kRecFormat, "x", true},
      {"record format empty (Ogg)", pf::kRecFormat, "", true},
      {"style 6", pf::kStyle, "6", false},
      {"lyric offset out of the slider's range", pf::kLyricOffset, "90000", true},
      {"colour past the list", pf::kLyricColor, "147", false},
      {"font size position 10", pf::kLyricFontSize, "10", false},
      {"equalizer band not a number", pf::kFirstEqBand + 4, "3O", false},
      {"equalizer band with a plus sign", pf::kFirstEqBand, "+30", false},
      {"reserved line holds anything", 50, "x", true},
  };
  // Each case starts from fresh defaults, which are valid, so the verdict depends on the changed
  // line alone. Device numbers may exceed the devices present, but positions in fixed lists may
  // not.
  for (const Case& c : cases) {
    QStringList lines = pf::DefaultLines();
    lines[c.line] = c.value;
    EXPECT_EQ(pf::IsValid(lines, TypicalLimits()), c.valid) << c.name;
  }
  // The number of lines must be exact: one more is refused even when it is empty, and so is one
  // fewer.
  QStringList longer = pf::DefaultLines();
  longer << QString();
  EXPECT_FALSE(pf::IsValid(longer, TypicalLimits())) << "a 61st empty line";
  QStringList shorter = pf::DefaultLines();
  shorter.removeLast();
  EXPECT_FALSE(pf::IsValid(shorter, TypicalLimits()));
}

}  // namespace

/*
 * Checks the reader and writer of .lkar timing files, from single numbers and header lines up to a
 * whole file. Most whole-file checks start from the lines of TwoRows.lkar, loaded anew for each
 * use, so one case can spoil its copy without touching the next. The unspoilt copy is parsed,
 * composed again and compared with the bytes on disk; the spoilt ones must each give one
 * particular Check value.
 */
#include "sequencer/audiofile/TimingFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "platform/core/TextFile.h"

namespace {

using lyrictiming::Check;

QStringList Fixture() {
  QStringList lines;
  // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
  // After a failed load the test goes on with whatever lines were filled in.
  EXPECT_TRUE(platform::LoadLines(QStringLiteral(ZT_AUDIOFILE_DATA "/TwoRows.lkar"), lines));
  return lines;
}

TEST(TimingFile, NameReplacesOnlyTheFilesOwnExtension) {
  struct Case {
    const char *audio, *ext, *timing;
  };
  // The suffix follows the extension argument, not the spelling in the path: Song.OGG with .ogg
  // gives Song_ogg. Earlier dots, in a folder or in x.y, stay.
  for (const Case c : {Case{"/m/a.b/Song.OGG", ".ogg", "/m/a.b/Song_ogg.lkar"},
                       Case{"/m/song.mp3", ".mp3", "/m/song_mp3.lkar"},
                       Case{"/m/x.y.wave", ".wave", "/m/x.y_wave.lkar"}})
    EXPECT_EQ(lyrictiming::TimingFileName(c.audio, c.ext), QString::fromLatin1(c.timing));
}

TEST(TimingFile, NumbersAreStrict32BitDecimals) {
  EXPECT_EQ(lyrictiming::ReadNumber("100000"), 100000);
  EXPECT_EQ(lyrictiming::ReadNumber("-12"), -12);
  EXPECT_EQ(lyrictiming::ReadNumber("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
  // applied.
  EXPECT_EQ(lyrictiming::ReadNumber("-2147483648"), -2147483647 - 1);
  for (const char* bad : {"", "-", " 5", "5 ", "1e3", "0x10", "2147483648", "99999999999999999"})
    EXPECT_FALSE(lyrictiming::ReadNumber(bad)) << bad;
}

TEST(TimingFile, HeaderKeepsFieldsWhoseSeparatorIsMissing) {
  lyrictiming::Header h;
  lyrictiming::SplitHeader("2/4/26/100000/1/ignored/", h);
  EXPECT_EQ(lyrictiming::JoinHeader(h), "2/4/26/100000/1/");
  // The same h is filled again. The 9 has no slash after it, so the third field keeps 26 and the
  // later ones keep their values too.
  lyrictiming::SplitHeader("7/8/9", h);
  EXPECT_EQ(lyrictiming::JoinHeader(h), "7/8/26/100000/1/");
}

TEST(TimingFile, FixtureReadsAsRowsAndPairs) {
  const QStringList lines = Fixture();
  lyrictiming::Timing t;
  ASSERT_EQ(lyrictiming::Parse(lines, 100000, false, t), Check::Valid);
  EXPECT_EQ(t.rows, (QStringList{"one two", "three four"}));
  EXPECT_EQ(t.pairs,
            (QStringList{"10000", "one ", "20000", "two ", "30000", "/three ", "40000", "four "}));
  EXPECT_EQ(t.header.sampCount, "100000");
  // Written back it is the same file, byte for byte.
  const QByteArray bytes = platform::EncodeLines(lyrictiming::Compose(t.header, t.rows, t.pairs));
  // Opened without QIODevice::Text, so line endings are compared as stored.
  QFile file(QStringLiteral(ZT_AUDIOFILE_DATA "/TwoRows.lkar"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(bytes, file.readAll());
}

TEST(TimingFile, InvalidVariantsAreRefused) {
  struct Case {
    const char* name;
    std::function<void(QStringList&)> change;
    Check check;
  };
  const Case cases[] = {
      {"older heading", [](QStringList& l) { l[0] = lyrictiming::kOldHeading; }, Check::Valid},
      {"other heading", [](QStringList& l) { l[0] = "Audio lyrics"; }, Check::WrongHeading},
      {"empty", [](QStringList& l) { l.clear(); }, Check::WrongHeading},
      {"header and one row", [](QStringList& l) { l = l.mid(0, 3); }, Check::TooShort},
      {"other length", [](QStringList& l) { l[1] = "2/4/26/99999/1/"; }, Check::OtherLength},
      {"length not a number", [](QStringList& l) { l[1] = "2/4/26/1e5/1/"; }, Check::BadFields},
      {"rows not a number", [](QStringList& l) { l[1] = "two/4/26/100000/1/"; }, Check::BadFields},
      {"more rows than lines", [](QStringList& l) { l[1] = "40/4/26/100000/1/"; },
       Check::BadFields},
      {"negative rows", [](QStringList& l) { l[1] = "-1/4/26/100000/1/"; }, Check::BadFields},
      {"one pair only", [](QStringList& l) { l = l.mid(0, 6); }, Check::TooFewPairs},
      {"a position without its piece", [](QStringList& l) { l.removeLast(); }, Check::OddPairs},
      {"position not a number", [](QStringList& l) { l[8] = "30000 ms"; }, Check::BadFields},
  };
  for (const Case& c : cases) {
    QStringList lines = Fixture();
    c.change(lines);
    lyrictiming::Timing t;
    // The true lets the older heading pass; with false, as below, the same heading is refused.
    EXPECT_EQ(lyrictiming::Parse(lines, 100000, true, t), c.check) << c.name;
  }
  // The end of a timing run reads back only the heading it writes.
  QStringList old = Fixture();
  old[0] = lyrictiming::kOldHeading;
  lyrictiming::Timing t;
  EXPECT_EQ(lyrictiming::Parse(old, 100000, false, t), Check::WrongHeading);
}

}  // namespace

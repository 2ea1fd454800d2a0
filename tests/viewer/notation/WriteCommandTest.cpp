// `Clefwarden --write FILE OUT [--lyric TRACK:TICK:TEXT ...]`, run as the real program.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "tests/viewer/notation/NotationFixtures.h"
#include "tests/viewer/notation/WriteSupport.h"

namespace {

using write_support::ProgramRun;

using write_support::Clefwarden;

// The lines of `b` that `a` lacks and those of `a` that `b` lacks, in order.
std::pair<std::vector<std::string>, std::vector<std::string>> LineDifference(const std::string& a,
                                                                             const std::string& b) {
  // Splits at line feeds. Text after the last line feed is not returned, which suits dumps whose
  // lines each end with one.
  auto lines = [](const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = s.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(s.substr(start, end - start));
    return out;
  };
  std::vector<std::string> la = lines(a), lb = lines(b), added, removed;
  size_t i = 0, j = 0;
  // Walks both lists at once. Equal lines advance both; otherwise the side with more lines left
  // gives up one, and a tie takes it from the first list. For "x y" against "x L y", two lines are
  // left against one after x, so L counts as added and y matches again. This finds a few inserted
  // lines but is not a minimal difference in general.
  while (i < la.size() || j < lb.size()) {
    if (i < la.size() && j < lb.size() && la[i] == lb[j]) {
      ++i, ++j;
    } else if (j < lb.size() && (i >= la.size() || la.size() - i < lb.size() - j)) {
      added.push_back(lb[j++]);
    } else {
      removed.push_back(la[i++]);
    }
  }
  return {added, removed};
}

// GoogleTest makes a new fixture for each test, so each has its own folder, removed with the
// fixture.
class WriteCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    export_ = QStringLiteral(ZT_TEST_DATA "/playback/zentrillo_export.mid");
    // Without the stored export a built one takes its place. The tests rely on either having notes
    // in tracks 1 and 5 and none in track 4.
    if (!QFile::exists(export_)) {
      export_ = dir_.filePath("export.mid");
      write_support::WriteBytes(export_, notation_fixtures::ZentrilloExport());
    }
  }
  QTemporaryDir dir_;
  QString export_;
};

TEST_F(WriteCommand, AddsALyricToAZentrilloExportAndDeletesItAgain) {
  const QString out = dir_.filePath("with lyric.mid");
  // The é is two bytes of UTF-8 on the command line and one byte, 0xE9, in the written file:
  // midicsv shows it as \351 and mido as \xe9.
  ProgramRun run = Clefwarden({"--write", export_, out, "--lyric", "1:0:..1Hel\xC3\xA9"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty());

  const auto before = write_support::Midicsv(export_);
  const auto after = write_support::Midicsv(out);
  // Holds no value where midicsv is not installed, and the comparison is then left out.
  if (before && after) {
    const auto [added, removed] = LineDifference(*before, *after);
    // midicsv counts chunks from 1, so track 1 of the command line is its 2. The mido script
    // counts from 0 and prints 1 for the same chunk.
    EXPECT_EQ(added, std::vector<std::string>{"2, 0, Lyric_t, \" Hel\351\""}) << *after;
    EXPECT_TRUE(removed.empty());
  }
  if (write_support::MidoAvailable()) {
    EXPECT_EQ(write_support::MidoLyrics(out), std::vector<std::string>{"1 0  Hel\\xe9"});
  }

  // An empty text deletes the lyric: the file is the export with every status byte written.
  const QString back = dir_.filePath("back.mid");
  run = Clefwarden({"--write", out, back, "--lyric", "1:0:"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QString plain = dir_.filePath("plain.mid");
  ASSERT_EQ(Clefwarden({"--write", export_, plain}).exitCode, 0);
  // The export may leave out repeated status bytes, so the result is compared with a copy that
  // went through the same writer.
  EXPECT_EQ(write_support::ReadBytes(back), write_support::ReadBytes(plain));
}

// The text begins after the second colon, so "1:96:a:b" sets "a:b". The next lyric has the same
// track and tick and replaces it, leaving "c".
TEST_F(WriteCommand, AppliesLyricsInOrderAndOverwritesTheOutput) {
  const QString out = dir_.filePath("song.mid");
  write_support::WriteBytes(out, QByteArray("old"));
  const ProgramRun run = Clefwarden(
      {"--write", export_, out, "--lyric", "1:96:a:b", "--lyric", "1:96:c", "--lyric", "5:0:drum"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  if (write_support::MidoAvailable()) {
    EXPECT_EQ(write_support::MidoLyrics(out), (std::vector<std::string>{"1 96 c", "5 0 drum"}));
  }
}

// Exit code 2 stands for arguments that cannot be carried out, including a track without notes,
// and 1 for files that cannot be read or written.
TEST_F(WriteCommand, RefusesWhatItCannotDoWithAMessage) {
  const QString out = dir_.filePath("out.mid");
  struct Refusal {
    QStringList args;
    int exitCode;
    const char* message;
  };
  const Refusal refusals[] = {
      {{"--write", export_}, 2, "Usage: Clefwarden --write FILE OUT"},
      {{"--write", export_, out, "--lyric"}, 2, "Unknown argument \"--lyric\"."},
      {{"--write", export_, out, "--lyric", "1:0"}, 2, "A lyric is given as TRACK:TICK:TEXT"},
      {{"--write", export_, out, "--lyric", "1:-3:x"}, 2, "are not whole numbers of 0 or more"},
      {{"--write", export_, out, "--lyric", "1:0:\xE4\xB8\xAD"},
       2,
       "has a character that Windows-1252 cannot hold"},
      {{"--write", export_, out, "--lyric", "4:0:x"}, 2, "has no note track 4."},
      {{"--write", dir_.filePath("none.mid"), out},
       1,
       "Invalid MIDI file. Header not starts with MTHD."},
      {{"--write", export_, dir_.path()}, 1, "Could not write "},
      {{"--write", export_, dir_.filePath("no/such/folder/out.mid")},
       1,
       "out.mid: No such file or directory."},
  };
  for (const Refusal& r : refusals) {
    const ProgramRun run = Clefwarden(r.args);
    EXPECT_EQ(run.exitCode, r.exitCode) << r.args.join(' ').toStdString();
    // The message has to occur somewhere in the error output, so paths and usage text around it do
    // not matter.
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
    // A refusal must not leave an output file. The file is never made in this test, so one created
    // by an earlier row would show here too.
    EXPECT_FALSE(QFile::exists(out)) << r.args.join(' ').toStdString();
  }
}

}  // namespace

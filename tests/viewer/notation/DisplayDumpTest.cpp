// `Clefwarden --dump display FILE [name=value ...]`, run as the real program on files written
// here.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/TestSupport.h"
#include "tests/viewer/notation/DisplayFixtures.h"
#include "tests/viewer/notation/NotationFixtures.h"

namespace {

// Runs the real program on MIDI files built in memory and compares its exit code, standard output
// and standard error with literal text. A test first writes its bytes into the fixture's temporary
// directory, then hands the path and any display options to a helper that starts the process,
// waits for it and collects both streams. The exit code starts at -1, so a run that crashed or
// hung cannot pass for one that ended with 0, 1 or 2.
struct Result {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class DisplayDump : public ::testing::Test {
 protected:
  // A failed open is recorded with ADD_FAILURE because the ASSERT macros need a void function. The
  // QFile closes, and so flushes, when it leaves scope, which puts the whole file on disk before
  // the child process opens it.
  QString Write(const char* name, const midi_bytes::Bytes& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << name;
    f.write(midi_bytes::ToQByteArray(bytes));
    return path;
  }
  static Result Display(const QString& path, const QStringList& options = {}) {
    QProcess p;
    p.start(QStringLiteral(ZT_CLEFWARDEN_CLI), QStringList{"--dump", "display", path} + options);
    Result run;
    // False also when the program could not be started. After the kill a second wait lets the
    // process end before its QProcess is destroyed.
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished(test_support::kDeadlineMs);
      ADD_FAILURE() << "Clefwarden did not end";
      return run;
    }
    // A crashed process has no meaningful exit code, so the -1 stays.
    if (p.exitStatus() == QProcess::NormalExit) run.exitCode = p.exitCode();
    run.out = p.readAllStandardOutput().toStdString();
    run.err = p.readAllStandardError().toStdString();
    return run;
  }
  QTemporaryDir dir_;
};

// The melody of an export alone is the file's one note track: two staffs by default.
TEST_F(DisplayDump, SplitsTheMelodyOfAnExportOverTwoStaffs) {
  const QString path = Write("melody.mid", display_fixtures::ZentrilloMelodyExport(false));
  const Result run = Display(path);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The raw text begins with the line break that ends the "file:" line. The whole output is
  // compared, so an added or reordered line fails too. The percussion chunk has no notes here,
  // which leaves one value after "tracks"; notes 62 to 67 land on the first staff and 60 on the
  // second.
  EXPECT_EQ(run.out, "file: " + path.toStdString() + R"text(
options: tracks yes; twoStaffs yes; transpose 0; combineInterval 40; showLyricsIntervalOnly no
display tracks: 2
track 1: instrument 0, 4 notes
  note 96 96: channel 0, number 62
  note 192 96: channel 0, number 64
  note 288 96: channel 0, number 65
  note 384 96: channel 0, number 67
track 2: instrument 0, 1 notes
  note 0 96: channel 0, number 60
measure lengths: 96 192 288 384
)text");
}

TEST_F(DisplayDump, ShowsTheMelodyWithTheDrumsHidden) {
  const QString path = Write("drums.mid", display_fixtures::ZentrilloMelodyExport(true));
  const Result run = Display(path);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // With drum hits there are two note tracks, so "tracks" has two values and the second, the
  // drums, is off. The five melody notes then share one staff.
  EXPECT_EQ(run.out, "file: " + path.toStdString() + R"text(
options: tracks yes,no; twoStaffs no; transpose 0; combineInterval 40; showLyricsIntervalOnly no
display tracks: 1
track 1: instrument 0, 5 notes
  note 0 96: channel 0, number 60
  note 96 96: channel 0, number 62
  note 192 96: channel 0, number 64
  note 288 96: channel 0, number 65
  note 384 96: channel 0, number 67
measure lengths: 96 192 288 384
)text");
}

TEST_F(DisplayDump, TheArgumentsChangeTheOptions) {
  const QString drums = Write("drums.mid", display_fixtures::ZentrilloMelodyExport(true));
  const Result run =
      Display(drums, {"tracks=yes,1", "twoStaffs=no", "transpose=-12", "combineInterval=0"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Each fragment starts and ends with a line break, so it matches whole lines. The transposition
  // reaches the drums as well: 67 becomes 55, 36 becomes 24 and 38 becomes 26. The drums are track
  // 5 because the number is the chunk's index, and the chunks without notes count.
  for (const char* line :
       {"\noptions: tracks yes,yes; twoStaffs no; transpose -12; combineInterval 0; "
        "showLyricsIntervalOnly no\ndisplay tracks: 2\n",
        "\n  note 384 96: channel 0, number 55\ntrack 5: instrument 128, 2 notes\n"
        "  note 0 96: channel 9, number 24\n  note 96 24: channel 9, number 26\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;

  // Only the notes from the first lyric to the last; the lyrics go to the staff of the notes
  // they are sung on, here the lower one.
  const QString karaoke = Write("twinkle.kar", notation_fixtures::SoftKaraoke());
  const Result lyrics = Display(karaoke, {"showLyricsIntervalOnly=true"});
  EXPECT_EQ(lyrics.exitCode, 0) << lyrics.err;
  // The upper staff is still listed, with 0 notes, when all that is left falls on the lower one.
  EXPECT_NE(lyrics.out.find("display tracks: 2\n"
                            "track 1: instrument 0, 0 notes\n"
                            "track 2: instrument 0, 2 notes, 2 lyrics\n"
                            "  note 96 96: channel 0, number 60\n"
                            "  note 192 96: channel 0, number 60\n"
                            "  lyric 96: \"Twin\"\n"
                            "  lyric 192: \"kle\"\n"
                            "measure lengths: 192\n"),
            std::string::npos)
      << lyrics.out;
}

TEST_F(DisplayDump, RefusesArgumentsItCannotUse) {
  const QString path = Write("drums.mid", display_fixtures::ZentrilloMelodyExport(true));
  // Each message is searched for as a part of standard error, so a row may give only its
  // beginning. The file has drum hits and thus two note tracks, which makes a single "tracks"
  // value one too few.
  const std::vector<std::pair<QStringList, const char*>> rows = {
      {{"colour=red"}, "Unknown display option: colour"},
      {{"twoStaffs"}, "Display options are given as name=value: twoStaffs"},
      {{"twoStaffs=maybe"}, "Bad value for twoStaffs: maybe"},
      {{"transpose=up"}, "Bad value for transpose: up"},
      // The menu goes from Down 12 to Up 12.
      {{"transpose=13"}, "Bad value for transpose: 13 (a whole number from -12 to 12)"},
      {{"transpose=-2147483648"}, "Bad value for transpose: -2147483648"},
      {{"tracks=yes"}, "tracks needs 2 values for this file, one per note track"},
      {{"tracks=yes,perhaps"}, "Bad value for tracks: yes,perhaps"},
  };
  for (const auto& [options, message] : rows) {
    const Result run = Display(path, options);
    EXPECT_EQ(run.exitCode, 2) << message;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  // A file that cannot be read ends with 1, not 2, and its message is part of the dump on standard
  // output.
  const Result missing = Display(dir_.filePath("none.mid"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("message: Invalid MIDI file. Header not starts with MTHD.\n"
                             "valid: no\n"),
            std::string::npos)
      << missing.out;
}

}  // namespace

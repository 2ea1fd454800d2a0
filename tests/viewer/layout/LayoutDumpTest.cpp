// `Clefwarden --dump layout FILE [name=value ...]`, run as the real program, against golden
// dumps in tests/data/viewer/layout. ZT_UPDATE_GOLDEN=1 in the environment rewrites them from
// what the program prints (review the difference before committing it).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/TestSupport.h"
#include "tests/viewer/layout/LayoutFixture.h"

namespace {

using namespace layout_fixtures;

// exitCode stays -1 when the process timed out or crashed, so a check against 0, 1 or 2 fails
// instead of passing on a default.
struct TRun {
  int exitCode = -1;
  QString out;
  QString err;
};

class LayoutDump : public ::testing::Test {
 protected:
  // A second Write with the same name replaces the first file, since WriteOnly truncates; the
  // export test reuses song.mid three times that way.
  QString Write(const char* name, const Bytes& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << name;
    f.write(midi_bytes::ToQByteArray(bytes));
    return path;
  }
  static TRun Clefwarden(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ZT_CLEFWARDEN_CLI), args);
    TRun run;
    if (!p.waitForFinished(60000)) {
      // kill() only asks for the end, so a second, bounded wait follows before the QProcess is
      // destroyed.
      p.kill();
      p.waitForFinished(test_support::kDeadlineMs);
      ADD_FAILURE() << "Clefwarden did not end";
      return run;
    }
    // The exit code means nothing after a crash, so -1 is left standing then.
    if (p.exitStatus() == QProcess::NormalExit) run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
  }
  // The dump of `bytes` against the golden file `golden`, after the line naming the file.
  void ExpectGolden(const char* golden, const Bytes& bytes, const QStringList& options = {}) {
    const QString path = Write("song.mid", bytes);
    const TRun run = Clefwarden(QStringList{"--dump", "layout", path} + options);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The path lies in a temporary directory and differs from run to run, so this line is checked
    // here and cut off before the golden comparison.
    const QString head = "file: " + path + "\n";
    ASSERT_TRUE(run.out.startsWith(head)) << run.out.toStdString();
    const QString body = run.out.mid(head.size());
    QFile file(QStringLiteral(ZT_GOLDEN_DIR "/") + golden);
    // In update mode the body is written and the comparison skipped, so such a run says nothing
    // about the layout.
    if (qEnvironmentVariableIsSet("ZT_UPDATE_GOLDEN")) {
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(body.toUtf8());
      return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << golden;
    EXPECT_EQ(body.toStdString(), QString::fromUtf8(file.readAll()).toStdString()) << golden;
  }

  QTemporaryDir dir_;
};

TEST_F(LayoutDump, TheWorkedExample) {
  ExpectGolden(
      "worked-example.txt",
      FileOf(480,
             {{{{0, 480, 60}, {480, 480, 62}, {960, 480, 64}, {1440, 480, 65}, {1920, 480, 67}}}}));
}

TEST_F(LayoutDump, ZentrilloExports) {
  ExpectGolden("zentrillo-melody.txt", display_fixtures::ZentrilloMelodyExport(false));
  ExpectGolden("zentrillo-melody-drums.txt", display_fixtures::ZentrilloMelodyExport(true));
  ExpectGolden("zentrillo-four-tracks.txt", ZentrilloFourTracksExport());
}

TEST_F(LayoutDump, OptionsOnTheCommandLineChangeTheLayout) {
  ExpectGolden("zentrillo-four-tracks-options.txt", ZentrilloFourTracksExport(),
               {"numMeasuresPerStaff=1", "showMeasures=yes", "key=10", "tracks=yes,no,yes,yes,no",
                "scrollVert=no"});
}

TEST_F(LayoutDump, BadInputEndsWithItsCode) {
  const QString song = Write("song.mid", display_fixtures::ZentrilloMelodyExport(false));
  // A key that is no number, a name that is no option and an option without a value; each must
  // fail without printing anything to standard output.
  for (const QString& bad :
       {QStringLiteral("key=C"), QStringLiteral("numMeasures=4"), QStringLiteral("scrollVert")}) {
    const TRun run = Clefwarden({"--dump", "layout", song, bad});
    EXPECT_EQ(run.exitCode, 2) << bad.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(run.err.isEmpty());
  }
  // none.mid was never written. A missing file gives exit code 1, not 2, and still prints a dump
  // that ends in its validity line.
  const TRun none = Clefwarden({"--dump", "layout", dir_.filePath("none.mid")});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_TRUE(none.out.endsWith("valid: no\n")) << none.out.toStdString();
}

}  // namespace

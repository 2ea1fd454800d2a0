// `Clefwarden --dump playback` through the real program, and the reader checked against an
// independent one (python3-mido).
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "tests/TestSupport.h"
#include "tests/viewer/playback/PlaybackFixtures.h"
#include "viewer/playback/MidiFile3.h"

namespace {

using clefwarden::playback::TMidiFile3;

const QString kDataDir = QStringLiteral(ZT_TEST_DATA "/playback/");

struct ProgramRun {
  // Stays -1 unless the process ends normally in time, so a test for a given exit code also fails
  // on a hang, a crash or a program that did not start.
  int exitCode = -1;
  QString output;
};

// Runs the program to its end and returns what it printed, with standard error merged into
// standard output so that error text can be compared as well. After 60 seconds, or when the
// program cannot start, the result is exit code -1 with empty output.
ProgramRun RunProgram(const QString& program, const QStringList& args) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, args);
  ProgramRun run;
  if (!process.waitForFinished(60000)) {
    process.kill();
    // Waits for the killed child to be gone before the QProcess is destroyed.
    process.waitForFinished(test_support::kDeadlineMs);
    return run;
  }
  // The exit code of a crashed process means nothing, so a crash is mapped to -1 as well.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromUtf8(process.readAll());
  return run;
}

ProgramRun Dump(const QStringList& args) {
  return RunProgram(QStringLiteral(ZT_CLEFWARDEN_CLI), QStringList{"--dump", "playback"} + args);
}

TEST(PlaybackDump, PrintsTheModelAndConversions) {
  const ProgramRun run =
      Dump({kDataDir + "tempo_two_tracks.mid", "ticks=0,960,1440,3840", "ms=1750"});
  // The expected times follow from 480 ticks per quarter. Tick 1440 is 960 ticks at 500000 (1000
  // ms) plus 480 at 750000 (750 ms), so 1750 ms. Tick 3840 is 2500 ms plus 1920 ticks at 400000 (4
  // x 400 ms), so 4100 ms.
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_EQ(run.output.toStdString(),
            "format: 1\n"
            "tick unit: 0\n"
            "ticks per quarter: 480\n"
            "time signature: 4/4, metronome 0, 32nds 8\n"
            "tracks: 2\n"
            "track 0: events 3, notes 0, name \"\", syllables 0\n"
            "track 1: events 11, notes 4, name \"Notes\", syllables 0\n"
            "tempo map: 3\n"
            "  tick 0, ms 0, tempo 500000\n"
            "  tick 960, ms 1000, tempo 750000\n"
            "  tick 1920, ms 2500, tempo 400000\n"
            "duration ms: 4100\n"
            "length ticks: 3840\n"
            "lyrics track: -1\n"
            "soft karaoke: no\n"
            "valid: yes\n"
            "ticks 0 = ms 0\n"
            "ticks 960 = ms 1000\n"
            "ticks 1440 = ms 1750\n"
            "ticks 3840 = ms 4100\n"
            "ms 1750 = ticks 1440\n");
}

TEST(PlaybackDump, ReportsReadErrorsAndBadArguments) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("bad.mid");
  {
    // The inner block destroys the file object, which flushes and closes the file before the other
    // process opens it.
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // After the 14 header bytes and 8 chunk bytes come delta 0 at offset 22 and 60 at offset 23.
    // 60 is below 0x80 and no status came before it, so reading fails; the 24 in the message is
    // the offset just behind that byte.
    f.write(smf::Header(1, 1, 96) + "MTrk" + smf::Be(4, 4) + smf::Bytes({0, 60, 100, 0}));
  }
  ProgramRun run = Dump({bad});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "read failed: " + bad + "\nStatus byte required at,\n\n24\n");

  // A tick that is no number is a usage error with exit code 2, kept apart from the 1 of a file
  // that cannot be read.
  run = Dump({kDataDir + "tempo_two_tracks.mid", "ticks=12,x"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.output.contains("usage: --dump playback FILE")) << run.output.toStdString();
}

// What the independent reader makes of a file: its length and each note-on's tick and time.
struct MidoView {
  double lengthMs = 0;
  std::vector<std::pair<uint32_t, double>> noteOns;
};

bool MidoAvailable() {
  // A missing interpreter gives -1 and a failed import a non-zero code, so both count as not
  // available.
  return RunProgram("/usr/bin/python3", {"-c", "import mido"}).exitCode == 0;
}

MidoView ReadWithMido(const QString& path) {
  // Merged tracks carry delta times in ticks, while iterating over the file gives the same
  // messages with deltas in seconds. Zipping the two and summing both gives each note-on its tick
  // and its time in milliseconds. A note-on with velocity 0 is a note-off and is left out.
  static const char* kScript = R"(
import sys, mido
f = mido.MidiFile(sys.argv[1])
print("length %.6f" % (f.length * 1000))
tick, seconds = 0, 0.0
for raw, timed in zip(mido.merge_tracks(f.tracks), f):
    tick += raw.time
    seconds += timed.time
    if raw.type == "note_on" and raw.velocity > 0:
        print("note %d %.6f" % (tick, seconds * 1000))
)";
  const ProgramRun run = RunProgram("/usr/bin/python3", {"-c", kScript, path});
  MidoView view;
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  for (const QString& line : run.output.split('\n', Qt::SkipEmptyParts)) {
    const QStringList parts = line.split(' ');
    if (parts[0] == "length") view.lengthMs = parts[1].toDouble();
    if (parts[0] == "note") view.noteOns.push_back({parts[1].toUInt(), parts[2].toDouble()});
  }
  return view;
}

void CompareWithMido(const QString& path) {
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromFile(path));
  ASSERT_TRUE(file.Valid());
  const MidoView mido = ReadWithMido(path);
  // The difference is taken in double, so an unsigned duration cannot wrap when ours is the
  // shorter. One millisecond is allowed because the model counts in whole milliseconds.
  EXPECT_LE(std::abs(file.Duration() - mido.lengthMs), 1.0)
      << "ours " << file.Duration() << ", mido " << mido.lengthMs;

  std::vector<uint32_t> ours, theirs;
  for (int t = 0; t < file.TrackCount(); ++t)
    for (int e = 0; e < file.GetTrack(t)->EventCount(); ++e) {
      const auto* event = file.GetTrack(t)->GetEvent(e);
      // Masking the low four bits drops the channel, and velocity 0 is left out just as in the
      // script, so both lists hold the same kind of event.
      if ((event->Event & 0xF0) == 0x90 && event->Data2 > 0) ours.push_back(event->Positon);
    }
  for (const auto& [tick, ms] : mido.noteOns) {
    theirs.push_back(tick);
    EXPECT_LE(std::abs(file.Tick2TimePos(tick) - ms), 1.0) << "note-on at tick " << tick;
  }
  // Ours is gathered track by track and theirs in merged time order. Sorting makes the comparison
  // independent of that while repeated ticks still count.
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  EXPECT_EQ(ours, theirs);
}

TEST(PlaybackDump, AgreesWithMidoOnFixturesAndExports) {
  if (!MidoAvailable()) GTEST_SKIP() << "python3-mido is not installed";
  for (const char* name : {"zentrillo_export.mid", "tempo_two_tracks.mid"}) {
    SCOPED_TRACE(name);
    CompareWithMido(kDataDir + name);
  }
  QTemporaryDir dir;
  int compared = 0;
  for (const auto& f : playback_fixtures::Fixtures()) {
    if (!f.comparableWithMido) continue;
    SCOPED_TRACE(f.name);
    // The counter both gives each file its own name and counts the comparisons for the check at
    // the end.
    const QString path = dir.filePath(QStringLiteral("fixture%1.mid").arg(compared++));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(f.bytes);
    // Closing flushes the bytes to disk; both readers open the file by its path.
    out.close();
    CompareWithMido(path);
  }
  // Keeps the test from passing emptily if the flags were switched off; seven fixtures carry the
  // flag.
  EXPECT_GT(compared, 5);
}

}  // namespace

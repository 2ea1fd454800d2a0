// `Clefwarden --dump notation FILE`, run as the real program on files written here.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/TestSupport.h"
#include "tests/viewer/notation/MidiBytes.h"
#include "tests/viewer/notation/NotationFixtures.h"

namespace {

// Runs the real program with a given command line and checks the text model it prints for MIDI
// files, along with its exit code. Tests write their files into a temporary directory of the
// fixture, start the process through one helper and compare the captured output as a whole or by
// fragments. The cases separate three outcomes: 0 for readable files, 1 when one of the files is
// damaged or missing, and 2 for a wrong command line.
struct Result {
  int exitCode = -1;
  QString out;
  QString err;
};

class DumpCommand : public ::testing::Test {
 protected:
  QString Write(const char* name, const midi_bytes::Bytes& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << name;
    f.write(midi_bytes::ToQByteArray(bytes));
    return path;
  }
  // Takes the full argument list, not just a path, so that incomplete command lines and several
  // files in one run can be tested too.
  static Result Clefwarden(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ZT_CLEFWARDEN_CLI), args);
    Result run;
    // On a timeout or a failed start the result keeps its -1 and empty texts, so the caller's own
    // checks fail as well.
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished(test_support::kDeadlineMs);
      ADD_FAILURE() << "Clefwarden did not end";
      return run;
    }
    if (p.exitStatus() == QProcess::NormalExit) run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
  }
  QTemporaryDir dir_;
};

TEST_F(DumpCommand, PrintsTheModelOfAZentrilloExport) {
  const QString path = Write("ZentrilloProject.mid", notation_fixtures::ZentrilloExport());
  const Result run = Clefwarden({"--dump", "notation", path});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Track numbers are chunk indexes: "Picked" is chunk 4 and has no notes, so the list goes from
  // track 3 to track 5. A measure is four quarters of 96, which gives 384. The last melody note
  // starts at 192 and lasts 192, up to the total of 384 pulses.
  EXPECT_EQ(run.out.toStdString(), ("file: " + path + "\n").toStdString() + R"text(format: 1
division: 96
chunks: 6
chunk 0: name "My Song", 7 events
chunk 1: name "Melody", 12 events
chunk 2: name "Bass", 5 events
chunk 3: name "Chords", 7 events
chunk 4: name "Picked", 4 events
chunk 5: name "Percussion", 9 events
note tracks: 4
track 1: instrument 0 "Acoustic Grand Piano", 3 notes
  note 0 96: channel 0, number 60
  note 96 96: channel 0, number 64
  note 192 192: channel 0, number 67
track 2: instrument 33 "Electric Bass (finger)", 1 notes
  note 0 384: channel 1, number 36
track 3: instrument 48 "String Ensemble 1", 2 notes
  note 0 384: channel 2, number 60
  note 0 384: channel 2, number 64
track 5: instrument 128 "Percussion", 2 notes
  note 0 24: channel 9, number 36
  note 96 24: channel 9, number 38
time signature: 4/4, quarter 96, measure 384
tempo: 500000
karaoke: no, lyric chunk -1
total pulses: 384, end time 192, lyrics -1..-1
valid: yes
)text");
}

TEST_F(DumpCommand, PrintsTheLyricsOfAKaraokeFile) {
  const QString path = Write("twinkle.kar", notation_fixtures::SoftKaraoke());
  const Result run = Clefwarden({"--dump", "notation", path});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The lyrics are listed with the notes of track 3, although the chunk that holds them in the
  // file is chunk 2.
  for (const char* line : {"\ntrack 3: instrument 73 \"Flute\", 3 notes, 2 lyrics\n",
                           "\n  lyric 96: channel 0, \"Twin\"\n  lyric 192: channel 0, \"kle\"\n",
                           "\nkaraoke: yes, lyric chunk 2\n", "\nvalid: yes\n"})
    EXPECT_TRUE(run.out.contains(line)) << line << "\n" << run.out.toStdString();
}

TEST_F(DumpCommand, ADamagedFilePrintsItsMessagesAndEndsWithOne) {
  midi_bytes::Track first, second;
  // 0xF4 is a status byte that the MIDI standard leaves undefined. It stands behind a complete
  // note, so the chunk header is fine and reading fails in the middle of the events.
  first.Note(0, 0, 60, 96).Raw(0, {0xF4}).End();
  second.Note(0, 1, 48, 96).End();
  const QString damaged = Write("damaged.mid", midi_bytes::Smf(1, 96, {first, second}));
  const QString good = Write("good.mid", notation_fixtures::SoftKaraoke());
  // The damaged file comes last, since the check below looks at the end of the output. The good
  // file before it must still be printed, and the exit code is 1 although only one of the two is
  // bad.
  const Result run = Clefwarden({"--dump", "notation", good, damaged});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.contains("file: " + good + "\n"));
  EXPECT_TRUE(
      run.out.endsWith("valid: no\n"
                       "message (closes the file): Invalid MIDI file. Unknown MIDI event.\n"
                       "message (plain): Not supported MIDI file. Track header is missing.\n"))
      << run.out.toStdString();

  const Result missing = Clefwarden({"--dump", "notation", dir_.filePath("none.mid")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.out.contains("message: Invalid MIDI file. Header not starts with MTHD.\n"));
}

TEST_F(DumpCommand, AWrongCommandLineEndsWithTwo) {
  // In turn: no mode, an unknown mode, and a known mode without a file. The usage text goes to
  // standard error, and standard output stays empty.
  for (const QStringList& args : {QStringList{"--dump"}, QStringList{"--dump", "nonsense", "f"},
                                  QStringList{"--dump", "notation"}}) {
    const Result run = Clefwarden(args);
    EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains("Usage: Clefwarden --dump <mode> FILE ..."))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
}

}  // namespace

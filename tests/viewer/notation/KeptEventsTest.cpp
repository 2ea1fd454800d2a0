// Every lyric and every event stays where the file had it, or the user is told: small files that
// once lost or misplaced one, run through the real Clefwarden (`--write`, `--dump`) and read back
// with python3-mido.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "tests/viewer/notation/KeptEventsFixtures.h"
#include "tests/viewer/notation/WriteSupport.h"

namespace {

using write_support::ProgramRun;

using write_support::Clefwarden;

// What mido reads, a line a message: "chunk tick type", then the note and velocity of a note on
// or the text of a lyric; "mido refuses" when it cannot read the file.
std::vector<std::string> MidoMessages(const QString& path) {
  // mido gives times as deltas, so the script adds them up to absolute ticks within each track. A
  // refused file still exits with 0, which lets the caller tell it from a Python that failed to
  // run. The escaping keeps a line break inside a lyric from splitting its output line.
  static const char* kScript = R"(
import sys, mido
try:
    f = mido.MidiFile(sys.argv[1])
except Exception:
    print("mido refuses")
    sys.exit(0)
for i, track in enumerate(f.tracks):
    tick = 0
    for m in track:
        tick += m.time
        line = "%d %d %s" % (i, tick, m.type)
        if m.type == "note_on":
            line += " %d %d" % (m.note, m.velocity)
        elif m.type == "lyrics":
            line += " " + m.text.encode("unicode_escape").decode("ascii")
        print(line)
)";
  const ProgramRun run = write_support::Run("/usr/bin/python3", {"-c", kScript, path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text that ends in a line break becomes a line; print() ends each one that way.
  for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(run.out.substr(start, end - start));
  return lines;
}

// Keeps the lines that contain the part, in their order, so a comparison with the result also
// checks order and number.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& part) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

// One row of the table: a file, the lyrics to add, and what each reader must then report. The
// members with defaults come last, so that a row can stop after the mido lines.
struct KeptCase {
  const char* name;
  midi_bytes::Bytes bytes;
  QStringList lyrics;  // TRACK:TICK:TEXT for --write
  // Lines of `--dump notation` of the file as written, and of the file as read.
  std::vector<std::string> writtenDump;
  std::vector<std::string> readDump;
  std::string writeMessage;  // what --write tells on standard error; empty for nothing
  // What mido reads of the written file: the lyrics, or (with `midoPart`) the matching messages.
  std::vector<std::string> mido;
  // The spaces on both sides tie the match to the message type, which stands between the tick and
  // the text.
  std::string midoPart = " lyrics ";
  std::vector<std::string> playback = {};  // lines of `--dump playback` of the file as read
  // GoogleTest finds this by argument-dependent lookup and prints the name of a failed case
  // instead of the raw bytes of the struct.
  friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
};

// Expected twice for the same file: in the dump of the original and on standard error of --write.
// The 12 bytes are three events of four bytes each, with their delta times: the note on with the
// bad velocity, its note off and the end of track.
const std::string kCut =
    "The MIDI file could not be read whole: track chunk 0 stops at tick 96 (a data byte above "
    "127), and its last 12 bytes were left out.";

// Tick and chunk numbers follow from the fixtures. The long file has its second note at 96 + 17 *
// 268435455 + 96 = 4563402831, which mido must still find after the save, while the program's own
// dumps stop at 2147483647. In the split file tracks 1 and 2 both come from chunk 1, so their
// lyrics go back into that chunk; no note starts at tick 48, so the lyric there turns up under the
// other channel and a warning is due.
std::vector<KeptCase> Cases() {
  return {
      {"ALyricOnASplitTrackGoesToTheChunkOfItsNotes",
       kept_events::SplitChunk(),
       {"2:96:la", "1:0:do"},
       {"track 2: instrument 0 \"Acoustic Grand Piano\", 2 notes, 1 lyrics",
        "  lyric 96: channel 1, \"la\"", "  lyric 0: channel 0, \"do\""},
       {},
       "",
       {"1 0 lyrics do", "1 96 lyrics la"}},
      {"ALyricTheFileCannotHoldUnderItsTrackIsToldBeforeTheSave",
       kept_events::SplitChunk(),
       {"1:48:x"},
       {"  lyric 48: channel 1, \"x\""},
       {},
       "The lyrics of track 1 cannot all be kept where they are shown: once the file is saved and "
       "read again, the lyric at tick 48 will not be under the note it is under now.",
       {"1 48 lyrics x"}},
      {"AnEditedSyllableOfATwoChannelKaraokeMelodyStaysEdited",
       kept_events::KaraokeTwoChannelMelody(),
       {"1:192:kel"},
       {"  lyric 96: channel 0, \"Twin\"", "  lyric 192: channel 0, \"kel\"",
        "  lyric 288: channel 0, \"twin\""},
       {"  lyric 192: channel 0, \"kle\""},
       "",
       {"2 96 lyrics Twin", "2 192 lyrics kel", "2 288 lyrics twin"}},
      {"AKaraokeLyricAtTickZeroComesBackUnderItsNote",
       kept_events::KaraokeWithBass(),
       {"3:0:Up"},
       {"track 3: instrument 0 \"Acoustic Grand Piano\", 4 notes, 4 lyrics",
        "  lyric 0: channel 0, \"Up\""},
       {},
       "",
       {"2 0 lyrics Up", "2 96 lyrics Twin", "2 192 lyrics kle", "2 288 lyrics twin"}},
      {"AKaraokeLyricOnAnotherTrackComesBackUnderThatTrack",
       kept_events::KaraokeWithBass(),
       {"4:240:bass"},
       {"track 4: instrument 0 \"Acoustic Grand Piano\", 2 notes, 1 lyrics",
        "  lyric 240: channel 1, \"bass\"", "  lyric 288: channel 0, \"twin\""},
       {},
       "",
       {"2 96 lyrics Twin", "2 192 lyrics kle", "2 288 lyrics twin", "4 240 lyrics bass"}},
      {"RunningStatusAfterAMetaEventIsReadAsThePlayerPlaysIt",
       kept_events::RunningStatusAfterMeta(),
       {},
       {"track 0: instrument 0 \"Acoustic Grand Piano\", 3 notes",
        "  note 0 96: channel 0, number 64"},
       {"  note 0 96: channel 0, number 62"},
       "",
       {"0 0 note_on 60 100", "0 0 note_on 62 100", "0 0 note_on 64 100"},
       " note_on ",
       {"track 1: events 6, notes 3, name \"\", syllables 0"}},
      {"ADataByteOf0x80IsReportedAndNeverWritten",
       kept_events::DataByte0x80(),
       {},
       {"chunk 0: name \"\", 3 events", "track 0: instrument 0 \"Acoustic Grand Piano\", 1 notes"},
       {"message: " + kCut},
       kCut,
       {"0 0 note_on 60 100", "0 96 note_off", "0 96 end_of_track"},
       "0 "},
      {"TicksPast32BitsStopAtTheLargestTickInBothReaders",
       kept_events::TicksPast32Bits(),
       {},
       {"  note 2147483647 0: channel 0, number 62"},
       {"total pulses: 2147483647, end time 2147483647, lyrics -1..-1"},
       "",
       {"0 0 note_on 60 100", "0 4563402831 note_on 62 100"},
       " note_on ",
       {"length ticks: 2147483647"}},
  };
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  return out;
}

// Compares whole lines, indentation included, so an expected "2 notes" does not match a line that
// goes on with "1 lyrics".
bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class KeptEvents : public ::testing::TestWithParam<KeptCase> {};

// Goes through the stages in order: dump the input, save it with the lyrics added, dump the saved
// file, then let mido read that file as an independent check.
TEST_P(KeptEvents, WriteAndReadBack) {
  const KeptCase& c = GetParam();
  QTemporaryDir dir;
  const QString in = dir.filePath("in.kar"), out = dir.filePath("out.kar");
  write_support::WriteBytes(in, c.bytes);

  const ProgramRun read = Clefwarden({"--dump", "notation", in});
  for (const std::string& line : c.readDump)
    EXPECT_TRUE(Holds(Lines(read.out), line)) << line << '\n' << read.out;
  if (!c.playback.empty()) {
    const ProgramRun played = Clefwarden({"--dump", "playback", in});
    for (const std::string& line : c.playback)
      EXPECT_TRUE(Holds(Lines(played.out), line)) << line << '\n' << played.out;
  }

  QStringList args = {"--write", in, out};
  // Each lyric needs a --lyric of its own in front.
  for (const QString& lyric : c.lyrics) args << "--lyric" << lyric;
  const ProgramRun written = Clefwarden(args);
  // Fatal, because the checks below need the saved file.
  ASSERT_EQ(written.exitCode, 0) << written.err;
  // Compared in full, so a case without an expected message also fails when the program says
  // anything on standard error.
  EXPECT_EQ(written.err, c.writeMessage.empty() ? "" : c.writeMessage + "\n");

  const ProgramRun back = Clefwarden({"--dump", "notation", out});
  EXPECT_EQ(back.exitCode, 0) << back.out;
  // The saved file must read without complaint even where the input was damaged.
  EXPECT_EQ(back.out.find("message"), std::string::npos) << back.out;
  for (const std::string& line : c.writtenDump)
    EXPECT_TRUE(Holds(Lines(back.out), line)) << line << '\n' << back.out;

  // Returns instead of skipping, so the checks already made still count as a test that ran.
  if (!write_support::MidoAvailable()) return;
  const std::vector<std::string> mido = MidoMessages(out);
  EXPECT_EQ(Matching(mido, c.midoPart), c.mido);
  // Every chunk ends with its end of track, and nothing follows it.
  for (size_t i = 0; i < mido.size(); ++i) {
    // The first two characters are the chunk number and a space, enough to tell the chunks apart
    // as these files have at most five. A line is the last of its chunk when the next one has
    // another number or there is none.
    const bool last = i + 1 == mido.size() || mido[i + 1].substr(0, 2) != mido[i].substr(0, 2);
    EXPECT_EQ(last, mido[i].find(" end_of_track") != std::string::npos) << mido[i];
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores. The "Files" prefix keeps these apart from the plain tests of the same suite
// name below.
INSTANTIATE_TEST_SUITE_P(Files, KeptEvents, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Shows that mido is strict about the bad byte, which gives weight to its reading the saved copy
// in the table above.
TEST(KeptEvents, MidoRefusesTheDamagedFixtureItself) {
  if (!write_support::MidoAvailable()) GTEST_SKIP() << "python3-mido is not installed";
  QTemporaryDir dir;
  const QString in = dir.filePath("damaged.mid");
  write_support::WriteBytes(in, kept_events::DataByte0x80());
  EXPECT_EQ(MidoMessages(in), std::vector<std::string>{"mido refuses"});
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Left out under the address and thread sanitizers, which reserve far more address space than the
// limit allows.
TEST(KeptEvents, AFileIsReadAndWrittenWithinAGigabyteOfMemory) {
  // Reading once reserved two gigabytes for any file, and then called it unreadable.
  QTemporaryDir dir;
  const QString in = dir.filePath("in.mid"), out = dir.filePath("out.mid");
  write_support::WriteBytes(in, kept_events::SplitChunk());
  for (const QStringList& args : {QStringList{"--write", in, out, "--lyric", "1:0:la"},
                                  QStringList{"--dump", "notation", in}}) {
    // The shell sets the limit, then exec replaces it with the program, which inherits the limit.
    // The first argument after the script becomes $0, here the program's path, and the others
    // become "$@". ulimit -v counts address space in units of 1024 bytes, so memory that is
    // reserved but never touched counts too.
    const ProgramRun run = write_support::Run(
        "/bin/sh",
        QStringList{"-c", "ulimit -v 1000000; exec \"$0\" \"$@\"", ZT_CLEFWARDEN_CLI} + args);
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.err.find("Could not read"), std::string::npos) << run.err;
  }
  EXPECT_EQ(write_support::ReadBytes(out).isEmpty(), false);
}
#endif

}  // namespace

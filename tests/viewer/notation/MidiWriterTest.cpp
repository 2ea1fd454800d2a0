// Writing the notation model back: what comes back byte for byte, what a written file changes,
// and failed writes. Independent readers (midicsv, python3-mido) open every written file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/viewer/notation/MidiBytes.h"
#include "tests/viewer/notation/NotationFixtures.h"
#include "tests/viewer/notation/WriteSupport.h"
#include "viewer/notation/MidiFile.h"
#include "viewer/notation/MidiWriter.h"

namespace {

using clefwarden::TMidiFile;
using midi_bytes::Bytes;
using midi_bytes::Track;

// Format 1: every kind of channel message, a SysEx and an escape, text, name and lyric metas,
// tempo 500,000 and a tempo change, a time signature, a note off as a note on of velocity 0.
Bytes CanonicalFormat1() {
  Track conductor;
  conductor.Name("Canon")
      .Meta(0, 0x02, "(c) us")
      .TimeSig(0, 3, 2)
      .Tempo(0, 500000)
      .Tempo(384, 600000)
      .End();
  // The deltas between the first note on and its note off add up to 10 + 10 + 10 + 66 = 96. That
  // puts the second lyric at tick 96, as the round trip table expects.
  Track lead;
  lead.Name("Lead")
      .Program(0, 0, 5)
      .Raw(0, {0xB0, 7, 100})
      .On(0, 0, 60)
      .Meta(0, 0x05, "Hel")
      .Raw(10, {0xA0, 60, 50})
      .Raw(10, {0xD0, 40})
      .Raw(10, {0xE0, 0x12, 0x34})
      .Off(66, 0, 60)
      .Raw(0, {0xF0, 0x03, 0x43, 0x12, 0xF7})
      .Raw(0, {0xF7, 0x01, 0xF7})
      .Meta(0, 0x01, "verse")
      .On(0, 0, 62)
      .Meta(0, 0x05, "lo \xE9")
      .Raw(96, {0x90, 62, 0})
      .End();
  Track bass;
  bass.Name("Bass").Program(0, 1, 33).Note(0, 1, 36, 192).End(4);
  return midi_bytes::Smf(1, 96, {conductor, lead, bass});
}

// Format 0, two channels in one chunk (read as one track per channel).
Bytes CanonicalFormat0() {
  // The two channels are interleaved here, so getting the same bytes back requires writing one
  // chunk in the original event order, not one chunk per track of the model.
  Track one;
  one.Name("Zero")
      .Tempo(0, 500000)
      .Program(0, 0, 0)
      .Program(0, 1, 32)
      .On(0, 0, 60)
      .Meta(0, 0x05, "one")
      .On(0, 1, 48)
      .Off(96, 0, 60)
      .Off(0, 1, 48)
      .End();
  return midi_bytes::Smf(0, 480, {one});
}

// Deltas at both ends of each length of variable-length quantity.
Bytes EveryDeltaLength() {
  Track t;
  t.On(0, 0, 60);
  // 127 is the largest delta that fits one byte and 128 the first that needs two. The same step
  // follows at 16383/16384 and 2097151/2097152, and 268435455 is the largest that four bytes can
  // hold. Each pass closes the open note after the delta and opens the next one at once.
  for (uint32_t delta : {127u, 128u, 16383u, 16384u, 2097151u, 2097152u, 268435455u})
    t.Raw(delta, {0x80, 60, 0}).Raw(0, {0x90, 60, 1});
  t.End();
  return midi_bytes::Smf(1, 96, {t});
}

// The same chunk with and without status bytes left to running status.
Bytes RunningStatus(bool every) {
  // Each of the four calls drops one status byte that repeats the one before it, so the short form
  // is four bytes smaller. A status byte may be left out only where the preceding event is a
  // channel message with the same status.
  auto status = [&](std::initializer_list<uint8_t> full, std::initializer_list<uint8_t> running) {
    return every ? full : running;
  };
  Track t;
  t.Name("Run")
      .Program(0, 0, 0)
      .Raw(0, {0xB0, 7, 100})
      .Raw(0, status({0xB0, 10, 64}, {10, 64}))
      .Raw(0, {0x90, 60, 100})
      .Raw(48, status({0x90, 60, 0}, {60, 0}))
      .Raw(0, status({0x90, 62, 100}, {62, 100}))
      .Raw(48, status({0x90, 62, 0}, {62, 0}))
      .End();
  return midi_bytes::Smf(1, 96, {t});
}

// A soft karaoke file inside a RIFF wrapper, its words chunk padded behind its end of track.
Bytes KaraokeRead() {
  Track conductor;
  conductor.Tempo(0, 600000).End();
  Track id;
  id.Name("Soft Karaoke").Meta(0, 0x01, "@KMIDI KARAOKE FILE").End();
  Track words;
  words.Name("Words")
      .Meta(0, 0x01, "@TTwinkle")
      .Meta(96, 0x01, "/Twin")
      .Meta(96, 0x01, "kle")
      .Meta(96, 0x01, "\\lit")
      .End(96);
  // The padding goes behind the finished body, so it becomes part of the chunk's data and the
  // reader has to stop at the end of track, not at the chunk's length.
  Bytes padded = words.body();
  midi_bytes::Append(padded, {0x00, 0x00, 0x7F});
  Track melody;
  melody.Name("Melody").Note(96, 0, 60, 96).Note(0, 0, 60, 96).Note(0, 0, 67, 96).End();
  // The chunk count of 4 is given by hand because the padded body is plain bytes and no longer a
  // Track. It must match the list in the loop below.
  Bytes smf = midi_bytes::Header(1, 4, 120);
  for (const Bytes& body : {conductor.body(), id.body(), padded, melody.body()})
    midi_bytes::Append(smf, midi_bytes::Chunk(body));
  return midi_bytes::Riff(smf);
}

// What KaraokeRead becomes once written: the RIFF wrapper and the padding are gone, and the words
// turn from text metas (0x01) into lyric metas (0x05). The "@" texts stay text metas. The first
// word loses its slash without gaining a line feed, while the later backslash becomes one.
Bytes KaraokeWritten() {
  Track conductor;
  conductor.Tempo(0, 600000).End();
  Track id;
  id.Name("Soft Karaoke").Meta(0, 0x01, "@KMIDI KARAOKE FILE").End();
  Track words;
  words.Name("Words")
      .Meta(0, 0x01, "@TTwinkle")
      .Meta(96, 0x05, "Twin")
      .Meta(96, 0x05, "kle")
      .Meta(96, 0x05, "\nlit")
      .End(96);
  Track melody;
  melody.Name("Melody").Note(96, 0, 60, 96).Note(0, 0, 60, 96).Note(0, 0, 67, 96).End();
  return midi_bytes::Smf(1, 120, {conductor, id, words, melody});
}

// Lyrics of one tick become one; the chunk's first lyric loses its leading line feed.
Bytes LyricGroups(bool written) {
  // At tick 0, "\nTwin" and "kle" merge into "Twinkle", so the written chunk has one event fewer.
  // The lyric at tick 96 isn't the first and keeps its line feed.
  Track t;
  t.On(0, 0, 60);
  if (written)
    t.Meta(0, 0x05, "Twinkle");
  else
    t.Meta(0, 0x05, "\nTwin").Meta(0, 0x05, "kle");
  t.Off(96, 0, 60).On(0, 0, 62).Meta(0, 0x05, "\nlit").Off(96, 0, 62).End();
  return midi_bytes::Smf(1, 96, {t});
}

// The count must be at least 1, as the first chunk is indexed to receive the only note. The other
// chunks hold nothing but their end of track, and they must survive the round trip too.
Bytes ManyChunks(int count) {
  std::vector<Track> chunks(static_cast<size_t>(count));
  chunks[0].Note(0, 0, 60, 96);
  for (Track& t : chunks) t.End();
  return midi_bytes::Smf(1, 96, chunks);
}

// One fixture with the bytes it is read from and the bytes expected after writing. GoogleTest
// finds PrintTo by its signature and prints the name, where it would otherwise dump the byte
// lists.
struct RoundTrip {
  const char* name;
  Bytes read;
  Bytes written;
  std::vector<std::string> lyrics;  // as mido reports them: chunk, tick, text
  friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

// Chunk numbers in the lyrics count from 0, so the lead chunk behind the conductor is 1. Line
// feeds and bytes beyond ASCII are expected in escaped form, such as "\\n" and "\\xe9".
std::vector<RoundTrip> RoundTrips() {
  return {
      {"CanonicalFormat1", CanonicalFormat1(), CanonicalFormat1(), {"1 0 Hel", "1 96 lo \\xe9"}},
      {"CanonicalFormat0", CanonicalFormat0(), CanonicalFormat0(), {"0 0 one"}},
      {"EveryDeltaLength", EveryDeltaLength(), EveryDeltaLength(), {}},
      {"ThreeHundredChunks", ManyChunks(300), ManyChunks(300), {}},
      {"RunningStatusIsWrittenOut", RunningStatus(false), RunningStatus(true), {}},
      {"KaraokeTextsBecomeLyrics",
       KaraokeRead(),
       KaraokeWritten(),
       {"2 96 Twin", "2 192 kle", "2 288 \\nlit"}},
      {"LyricsOfOneTickAreJoined",
       LyricGroups(false),
       LyricGroups(true),
       {"0 0 Twinkle", "0 96 \\nlit"}},
  };
}

class WrittenFiles : public ::testing::TestWithParam<RoundTrip> {
 protected:
  QTemporaryDir dir_;
};

// The byte comparison holds on every machine. The midicsv and mido checks add to it only where
// those tools give a result, so a missing tool doesn't fail the test.
TEST_P(WrittenFiles, AreTheExpectedBytesAndOpenInIndependentReaders) {
  const RoundTrip& c = GetParam();
  const TMidiFile file(c.read, "fixture");
  ASSERT_TRUE(file.Valid());
  const QString path = dir_.filePath("written.mid");
  ASSERT_TRUE(file.Write(path));
  const QByteArray bytes = write_support::ReadBytes(path);
  EXPECT_EQ(bytes, midi_bytes::ToQByteArray(c.written));
  // The name is a char pointer, so it is wrapped in a string to compare the text and not the
  // address.
  if (c.name == std::string("RunningStatusIsWrittenOut")) {
    EXPECT_EQ(bytes.size(), static_cast<qsizetype>(c.read.size()) + 4);  // four were omitted
  }
  if (const auto csv = write_support::Midicsv(path)) {
    EXPECT_NE(csv->find("End_of_file"), std::string::npos);
  }
  if (write_support::MidoAvailable()) {
    EXPECT_EQ(write_support::MidoLyrics(path), c.lyrics);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WrittenFiles, ::testing::ValuesIn(RoundTrips()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MidiWriter, HeaderCountsTheChunksAndKeepsFormatAndDivision) {
  const TMidiFile file(ManyChunks(300), "many");
  const auto bytes =
      clefwarden::EncodeMidiFile(file.Format(), file.HeaderDivision(), file.Events());
  ASSERT_TRUE(bytes);
  // The count 300 is 0x012C and the division 96 is 0x60. The length 14 has to be passed because
  // the literal contains zero bytes, which would otherwise end it early.
  EXPECT_EQ(bytes->first(14), QByteArray("MThd\0\0\0\x06\0\x01\x01\x2C\0\x60", 14));

  // An SMPTE division keeps its two bytes.
  Track t;
  t.Note(0, 0, 60, 40).End();
  const Bytes smpte = midi_bytes::Smf(0, 0xE728, {t});
  const TMidiFile smpteFile(smpte, "smpte");
  ASSERT_TRUE(smpteFile.Valid());
  // An empty result compares unequal to the bytes, so this line also fails if encoding was
  // refused.
  EXPECT_EQ(clefwarden::EncodeMidiFile(0, smpteFile.HeaderDivision(), smpteFile.Events()),
            midi_bytes::ToQByteArray(smpte));
}

TEST(MidiWriter, WritesTempoAsThreeBytesAndRefusesNumbersThatDoNotFit) {
  clefwarden::TMidiEvent tempo;
  tempo.EventFlag = clefwarden::kEventMeta;
  tempo.Metaevent = clefwarden::kMetaTempo;
  tempo.Tempo = 500000;
  // 500,000 is 0x07A120, held here as its three bytes with the highest first, in step with the
  // Tempo field.
  tempo.Value = {0x07, 0xA1, 0x20};
  tempo.Metalength = 3;
  const auto bytes = clefwarden::EncodeMidiFile(1, 96, {{tempo}});
  ASSERT_TRUE(bytes);
  // A chunk whose events lack their end of track is given one.
  EXPECT_EQ(bytes->sliced(14),
            QByteArray("MTrk\0\0\0\x0B\0\xFF\x51\x03\x07\xA1\x20\0\xFF\x2F\0", 19));

  clefwarden::TMidiEvent late = tempo;
  // 1 << 28 is 268435456, one more than four variable-length bytes can hold.
  late.DeltaTime = 1 << 28;
  EXPECT_FALSE(clefwarden::EncodeMidiFile(1, 96, {{late}}));
  clefwarden::TMidiEvent unknown;
  EXPECT_FALSE(clefwarden::EncodeMidiFile(1, 96, {{unknown}}));
  // No data byte above 127 is written, whichever field holds it.
  clefwarden::TMidiEvent note;
  note.EventFlag = clefwarden::kEventNoteOn;
  note.Notenumber = 60;
  note.Velocity = 100;
  // The undamaged note has to encode first, so that a refusal in the loop can only come from the
  // one field changed there.
  ASSERT_TRUE(clefwarden::EncodeMidiFile(1, 96, {{note}}));
  for (uint8_t clefwarden::TMidiEvent::*field :
       {&clefwarden::TMidiEvent::Notenumber, &clefwarden::TMidiEvent::Velocity}) {
    clefwarden::TMidiEvent damaged = note;
    damaged.*field = 0x80;
    EXPECT_FALSE(clefwarden::EncodeMidiFile(1, 96, {{damaged}}));
  }
  clefwarden::TMidiEvent bend;
  bend.EventFlag = clefwarden::kEventPitchBend;
  // The bytes of this value are 0x40 and 0x80. The first would fit in seven bits but the second
  // doesn't, and that is enough to refuse the event.
  bend.PitchBend = 0x4080;
  EXPECT_FALSE(clefwarden::EncodeMidiFile(1, 96, {{bend}}));
}

TEST(MidiWriter, TheZentrilloExportComesBackAsTheSameEvents) {
  const QString source = QStringLiteral(ZT_TEST_DATA "/playback/zentrillo_export.mid");
  if (!QFile::exists(source)) GTEST_SKIP() << "no Zentrillo export fixture";
  QTemporaryDir dir;
  const TMidiFile file(source);
  ASSERT_TRUE(file.Valid());
  const QString once = dir.filePath("once.mid"), twice = dir.filePath("twice.mid");
  ASSERT_TRUE(file.Write(once));
  ASSERT_TRUE(TMidiFile(once).Write(twice));
  // The first write may change the bytes, for example by spelling out running status, so it isn't
  // compared with the source. Writing its result again must change nothing more.
  EXPECT_EQ(write_support::ReadBytes(twice), write_support::ReadBytes(once));
  EXPECT_GT(write_support::ReadBytes(once).size(), write_support::ReadBytes(source).size());
  const auto before = write_support::Midicsv(source);
  const auto after = write_support::Midicsv(once);
  if (before && after) {
    // Midicsv lists events and not raw bytes, so the source and the larger written file must give
    // the same listing.
    EXPECT_EQ(*after, *before);
  }
  if (write_support::MidoAvailable()) {
    EXPECT_TRUE(write_support::MidoLyrics(once).empty());
  }
}

// Each test starts with an old song in a fresh folder, tries a write that must fail, and then
// calls ExpectFolderUnchanged. A test that adds an entry of its own must first put it in
// expectedEntries_.
class FailedWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = dir_.filePath("song.mid");
    write_support::WriteBytes(old_, QByteArray("old song"));
  }
  // The folder holds only what it held before.
  void ExpectFolderUnchanged() {
    EXPECT_EQ(write_support::ReadBytes(old_), QByteArray("old song"));
    // Hidden entries are listed too, so a temporary file left behind by a failed write shows up.
    // The listing is sorted by name, and expectedEntries_ has to be in that order.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              expectedEntries_);
  }
  QTemporaryDir dir_;
  QString old_;
  QStringList expectedEntries_{"song.mid"};
};

TEST_F(FailedWrite, ADestinationThatIsAFolderIsRefused) {
  const TMidiFile file(CanonicalFormat1(), "c");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mid"));
  expectedEntries_ = QStringList{"folder.mid", "song.mid"};
  EXPECT_FALSE(file.Write(dir_.filePath("folder.mid")));
  EXPECT_TRUE(QFileInfo(dir_.filePath("folder.mid")).isDir());
  // The parent folder doesn't exist here. The write must fail without creating it, which the
  // folder check that follows would reveal.
  EXPECT_FALSE(file.Write(dir_.filePath("missing/song.mid")));
  ExpectFolderUnchanged();
}

// Root writes into any folder, so as root the write runs in a child process as "nobody".
TEST_F(FailedWrite, AReadOnlyFolderKeepsTheOldFile) {
  const TMidiFile file(CanonicalFormat1(), "c");
  // The owner loses write permission, while others keep read and execute so that the child process
  // can still enter the folder under its other user id.
  ASSERT_TRUE(QFile::setPermissions(
      dir_.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  // 0 means the write was refused, 1 that it was reported as done, and 2 that the child couldn't
  // change its user.
  int result = 0;
  if (geteuid() != 0) {
    result = file.Write(old_) ? 1 : 0;
  } else {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group is changed first, because after setuid the process no longer has the right to
      // change it.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      // _exit ends the child without running destructors or exit handlers. A normal exit path
      // could remove the temporary folder while the parent still needs it, or run the test
      // framework's ending twice.
      _exit(file.Write(old_) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    result = WEXITSTATUS(status);
  }
  // Write permission comes back before the skip and the checks, since QTemporaryDir can't delete
  // the folder's contents without it.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (result == 2) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(result, 0) << "the write into a read-only folder was reported as done";
  ExpectFolderUnchanged();
}

TEST_F(FailedWrite, AModelThatCannotBeWrittenLeavesTheOldFileWhole) {
  // Deleting a lyric hands its delta to the next event, which then no longer fits in 28 bits.
  constexpr uint32_t kLongest = (1u << 28) - 1;
  Track t;
  t.On(0, 0, 60).Meta(kLongest, 0x05, "far").Off(kLongest, 0, 60).End();
  TMidiFile file(midi_bytes::Smf(1, 96, {t}), "far");
  ASSERT_TRUE(file.Valid());
  // The empty text deletes the lyric at that tick. The note off then moves up to index 1 and its
  // delta becomes 2 * 268435455 = 536870910, which fits the int32_t field in memory but not the
  // file format.
  file.SaveALyricEvent(0, static_cast<int32_t>(kLongest), "");
  EXPECT_EQ(file.Events()[0][1].DeltaTime, static_cast<int32_t>(2 * kLongest));
  // The model itself is still valid, so the refusal comes from encoding, and it must happen before
  // the old file is touched.
  EXPECT_FALSE(file.Write(old_));
  ExpectFolderUnchanged();
}

}  // namespace

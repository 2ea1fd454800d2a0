// The notation model read from whole files built here, one row per kind of file.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "tests/viewer/notation/MidiBytes.h"
#include "tests/viewer/notation/ModelText.h"
#include "tests/viewer/notation/NotationFixtures.h"
#include "viewer/notation/MidiFile.h"

namespace {

using clefwarden::TMidiFile;
using midi_bytes::Bytes;
using midi_bytes::Track;

const char* const kTrackHeaderMissing = "plain: Not supported MIDI file. Track header is missing.";

// For fixtures whose header count or chunk length must differ from what Smf would work out.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) midi_bytes::Append(out, p);
  return out;
}

// Format 1: a conductor chunk with 3/4 at 600,000 microseconds, two note chunks.
Bytes WithConductor() {
  // Without notes this chunk gives no note track, so the track numbers in the expected text start
  // at 1, yet its tempo and time signature hold for the file.
  Track conductor;
  conductor.Name("Tempo").TimeSig(0, 3, 2).Tempo(0, 600000).End();
  Track piano;
  piano.Name("Piano").Program(0, 0, 5).Note(0, 0, 60, 96).Note(0, 0, 62, 96).End();
  Track bass;
  bass.Note(0, 1, 48, 192).End();
  return midi_bytes::Smf(1, 96, {conductor, piano, bass});
}

Bytes OneNote(uint16_t division = 96) {
  Track t;
  t.Note(0, 0, 60, 96).End();
  return midi_bytes::Smf(0, division, {t});
}

Bytes FormatZeroTwoChannels() {
  // Each lyric stands behind an event of another channel: "boom" behind the note on of channel 9,
  // "la" behind the note off of channel 0. The expected tracks give each lyric to that channel.
  // Channel 9 sends no program and is listed with 128.
  Track t;
  t.Program(0, 0, 5)
      .On(0, 9, 36)
      .Meta(0, 0x05, "boom")
      .On(0, 0, 60)
      .Off(48, 0, 60)
      .Meta(0, 0x05, "la")
      .Off(48, 9, 36)
      .End();
  return midi_bytes::Smf(0, 96, {t});
}

Bytes LyricsAtOneTick() {
  Track t;
  // The two lyrics at 0 become one event "Hello", so the chunk's six events are read as five.
  t.On(0, 0, 60).Meta(0, 0x05, "Hel").Meta(0, 0x05, "lo").Off(96, 0, 60).Meta(0, 0x05, "x").End();
  return midi_bytes::Smf(0, 96, {t});
}

// Chunk 1 carries "@KMIDI KARAOKE FILE" at `idTime`; chunk 2 "Words" holds the lyrics; chunks 3
// to 5 hold notes matching 1, 2 and 2 of the lyric chunk's 5 events.
Bytes KmidiKaraoke(uint32_t idTime) {
  Track conductor;
  conductor.End();
  Track id;
  id.Name("Info").Meta(idTime, 0x01, "@KMIDI KARAOKE FILE").End();
  Track words;
  // The leading backslash and slash are karaoke marks: at the first lyric the mark is expected to
  // vanish, while "/world" turns into a line feed and "world". "Hel" and "lo" share tick 96 and
  // merge.
  words.Name("Words")
      .Meta(0, 0x01, "@LENGL")
      .Meta(96, 0x01, "\\Hel")
      .Meta(0, 0x01, "lo")
      .Meta(96, 0x01, "/world")
      .End();
  Track a, b, c;
  a.Note(0, 0, 60, 50).Note(0, 0, 62, 10).End();
  // This chunk and the next start their notes at the same ticks, 96 and 192, so their matches tie
  // and the earlier chunk is expected to get the lyrics.
  b.Note(96, 1, 60, 96).Note(0, 1, 62, 96).End();
  c.Note(96, 2, 60, 96).Note(0, 2, 62, 96).End();
  return midi_bytes::Smf(1, 96, {conductor, id, words, a, b, c});
}

// Chunk 0 "Meta", chunk 1 "Words" with "@L" and "@T" texts at 0 and seven lyrics; of the two
// note chunks the first matches 10 of the 11 lyric-chunk events, the second all 11.
Bytes AtLAtTKaraoke() {
  Track meta;
  meta.Name("Meta").End();
  Track words;
  words.Name("Words")
      .Meta(0, 0x01, "@LENGL")
      .Meta(0, 0x01, "@TSong")
      .Meta(96, 0x01, "Hi")
      .Meta(0, 0x01, "/there");
  for (int i = 0; i < 6; ++i) words.Meta(96, 0x01, "la");
  words.End();
  Track near, exact;
  near.On(0, 0, 50).On(0, 0, 51).On(0, 0, 52);
  exact.On(0, 1, 50).On(0, 1, 51).On(0, 1, 52);
  // Three notes at 0 and seven from 96 to 672 give near ten note ons; the extra one at 672 gives
  // exact eleven. Ten of eleven is about 90.9 percent, just above ninety, so near takes the lyrics
  // as the first chunk over the limit although exact matches better.
  for (int i = 0; i < 7; ++i) {
    near.On(96, 0, 60);
    exact.On(96, 1, 60);
  }
  exact.On(0, 1, 64);
  near.End();
  exact.End();
  return midi_bytes::Smf(1, 96, {meta, words, near, exact});
}

// 00 FF 05 03 "Hel", then 00 3E 64: running status repeats the note on before the meta event,
// as the player reads it.
Bytes RunningStatusAfterMeta() {
  Track t;
  // The data 62, 100 carries no status byte and is read as another note on; the later 62, 0
  // repeats the 0x80 in the same way. The MIDI file standard lets a meta event cancel running
  // status, so the row is not marked as well formed.
  t.On(0, 0, 60).Meta(0, 0x05, "Hel").Raw(0, {62, 100}).Raw(96, {0x80, 60, 0}).Raw(0, {62, 0});
  t.End();
  return midi_bytes::Smf(0, 96, {t});
}

Bytes PaddingAfterEndOfTrack() {
  Track first, second;
  first.Note(0, 0, 60, 96).End();
  second.Note(0, 1, 48, 96).End();
  Bytes padded = first.body();
  // The chunk length is taken from the padded body and so covers the three zero bytes. The second
  // chunk is found only if reading resumes at the declared end and not right behind the
  // end-of-track event.
  midi_bytes::Append(padded, {0, 0, 0});
  return Concat(
      {midi_bytes::Header(1, 2, 96), midi_bytes::Chunk(padded), midi_bytes::Chunk(second.body())});
}

// The last chunk claims 1000 bytes; the data ends inside the note on of note 62.
Bytes TruncatedLastChunk() {
  Track t;
  // The unfinished event is a delta, a status and a note number without velocity: the 3 bytes the
  // message reports as left out. The whole note in front of it stays.
  t.Note(0, 0, 60, 96).Raw(0, {0x90, 62});
  return Concat({midi_bytes::Header(0, 1, 96), midi_bytes::Chunk(t.body(), 1000)});
}

// A file of four chunks cut inside the note on of note 50 of the second: the chunks behind it
// are gone with the rest of the data.
Bytes CutInsideAnEarlierChunk() {
  Track first, second;
  first.Note(0, 0, 60, 96).End();
  // The cut falls inside an event, so the expected result is a valid file of two chunks with a
  // single message, and nothing is said about the two chunks the header still announces.
  second.Note(0, 1, 48, 96).Raw(0, {0x91, 50});
  return Concat({midi_bytes::Header(1, 4, 96), midi_bytes::Chunk(first.body()),
                 midi_bytes::Chunk(second.body(), 400)});
}

// The header names three chunks; the data ends inside the second.
Bytes DataEndsBeforeTheLastChunk() {
  Track first, second;
  first.Note(0, 0, 60, 96).End();
  // Here the data ends exactly behind a complete event. No event is cut, so the reader goes on to
  // look for the third chunk and reports its missing header, and the file is not valid.
  second.Note(0, 1, 48, 96);
  return Concat({midi_bytes::Header(1, 3, 96), midi_bytes::Chunk(first.body()),
                 midi_bytes::Chunk(second.body(), 500)});
}

// A system-exclusive event of 100 bytes with 3 left in the data.
Bytes SysExPastTheEnd() {
  Track t;
  // The bytes left out number six: the delta, the status, the length 100 and the three data bytes.
  t.Note(0, 0, 60, 96).Raw(0, {0xF0, 100, 1, 2, 3});
  return midi_bytes::Smf(0, 96, {t});
}

// 0xF4 is no status of a file; behind it the next chunk is sought where reading stopped.
Bytes UnknownStatus() {
  Track first, second;
  // The end-of-track bytes behind 0xF4 are what the reader meets when it looks for the next
  // "MTrk". That is why the row expects two messages and no track from the second chunk.
  first.Note(0, 0, 60, 96).Raw(0, {0xF4}).End();
  second.Note(0, 1, 48, 96).End();
  return midi_bytes::Smf(1, 96, {first, second});
}

// A tempo event of two bytes, the last event of the file.
Bytes TempoOfTwoBytes() {
  Track t;
  // The note before the faulty event is still listed, and the time signature keeps the default
  // tempo although the file is reported as not valid.
  t.Note(0, 0, 60, 96).Meta(0, 0x51, Bytes{0x07, 0xA1});
  return midi_bytes::Smf(0, 96, {t});
}

// Well formed for midicsv but not valid for the model, and expected without a message.
Bytes NoNotes() {
  Track t;
  t.Name("Empty").Tempo(0, 500000).End();
  return midi_bytes::Smf(0, 96, {t});
}

// Nine deltas of 0x0FFFFFFF pass the largest 32-bit time.
Bytes TimePastThirtyTwoBits() {
  Track t;
  // Eight deltas reach 2147483640, seven below the largest signed 32-bit value, so the ninth is
  // the one that passes it. Both ends of the note then stop at 2147483647, which gives it a length
  // of 0.
  for (int i = 0; i < 9; ++i) t.Meta(0x0FFFFFFF, 0x01, "x");
  t.Note(0, 0, 60, 96).End();
  return midi_bytes::Smf(0, 96, {t});
}

// One file with all that is expected of its model. The members with defaults come last, so a row
// can end as soon as the rest of them apply.
struct FileCase {
  const char* name;
  Bytes bytes;
  bool valid;
  // The complete list in order; an empty one demands that the file was read without any message.
  std::vector<std::string> messages;
  std::vector<std::string> tracks;
  std::string time;  // ToString of the time signature, "none" when there is none
  // An index into all chunks of the file, not into the note tracks; -1 means that no chunk was
  // taken for the lyrics.
  int lyricsChunk = -1;
  // Decides whether the row is also given to midicsv. It is independent of valid: a file without
  // notes is well formed yet not valid.
  bool wellFormed = false;  // an independent reader accepts the file
  // Checks that concern a single row; an empty function is skipped.
  std::function<void(const TMidiFile&)> more = {};
};

// Each text gives the track number, the program behind the i, and the notes as
// start+length/channel/note. The piano chunk's program 5 and first note of 96 pulses thus read i5
// and 0+96/0/60.
const std::vector<std::string> kWithConductorTracks = {"track 1 i5 notes 0+96/0/60 96+96/0/62",
                                                       "track 2 i0 notes 0+192/1/48"};
// The values expected when a file sets neither tempo nor time signature; the quarter comes from
// the header's division of 96.
const char* const k44At96 = "TimeSignature=4/4 quarter=96 tempo=500000";

std::vector<FileCase> FileCases() {
  return {
      {"FormatOneWithConductor",
       WithConductor(),
       true,
       {},
       kWithConductorTracks,
       "TimeSignature=3/4 quarter=96 tempo=600000",
       -1,
       true,
       [](const TMidiFile& f) {
         // The number stays that of the chunk, so the first note track has number 1 here.
         EXPECT_EQ(f.Tracks()[0].Number(), 1);
         EXPECT_FALSE(f.TrackPerChannel());
         // Names are listed for all chunks, the conductor included, with an empty one where a
         // chunk has no name.
         EXPECT_EQ(f.TrackNames(), (std::vector<QString>{"Tempo", "Piano", ""}));
       }},
      {"RiffWrapped",
       midi_bytes::Riff(WithConductor()),
       true,
       {},
       kWithConductorTracks,
       "TimeSignature=3/4 quarter=96 tempo=600000",
       -1,
       false},
      {"FormatZeroOnChannelsZeroAndNine",
       FormatZeroTwoChannels(),
       true,
       {},
       {"track 1 i128 notes 0+96/9/36 lyrics 0/9:boom",
        "track 2 i5 notes 0+48/0/60 lyrics 48/0:la"},
       k44At96,
       -1,
       true,
       [](const TMidiFile& f) { EXPECT_TRUE(f.TrackPerChannel()); }},
      {"NoTempoOrTimeSignature", OneNote(), true, {}, {"track 0 i0 notes 0+96/0/60"}, k44At96},
      {"LyricsAtOneTickMerge",
       LyricsAtOneTick(),
       true,
       {},
       {"track 0 i0 notes 0+96/0/60 lyrics 0/0:Hello 96/0:x"},
       k44At96,
       -1,
       true,
       [](const TMidiFile& f) {
         EXPECT_EQ(f.Events()[0].size(), 5u);
         // The length has to be that of the joined text, not that of the first lyric.
         EXPECT_EQ(f.Events()[0][1].Metalength, 5);
       }},
      {"SoftKaraoke",
       notation_fixtures::SoftKaraoke(),
       true,
       {},
       {"track 3 i73 notes 96+96/0/60 192+96/0/60 288+96/0/67 lyrics 96/0:Twin 192/0:kle"},
       "TimeSignature=4/4 quarter=120 tempo=600000",
       2,
       true},
      {"KmidiKaraokeGoesToTheFirstGreatestMatch",
       KmidiKaraoke(0),
       true,
       {},
       {"track 3 i0 notes 0+50/0/60 50+10/0/62",
        "track 4 i0 notes 96+96/1/60 192+96/1/62 "
        "lyrics 96/0:Hello 192/0:\\nworld",
        "track 5 i0 notes 96+96/2/60 192+96/2/62"},
       k44At96,
       2,
       true,
       [](const TMidiFile& f) {
         // The text at 0 stays a text event; only lyric events reach the note track.
         EXPECT_EQ(f.Events()[2][1].Metaevent, 0x01);
         // The texts at 0 do not count; the span goes from "Hello" at 96 to "world" at 192, the
         // start of the last lyric.
         EXPECT_EQ(f.LyricsStartTime(), 96);
         EXPECT_EQ(f.LyricsEndTime(), 192);
       }},
      {"KaraokeIdentifierAtTimeFiveIsNone",
       KmidiKaraoke(5),
       true,
       {},
       {"track 3 i0 notes 0+50/0/60 50+10/0/62", "track 4 i0 notes 96+96/1/60 192+96/1/62",
        "track 5 i0 notes 96+96/2/60 192+96/2/62"},
       k44At96,
       -1,
       true,
       [](const TMidiFile& f) {
         // The same bytes apart from the identifier's delta: at tick 5 the text no longer marks a
         // karaoke file, so no chunk is taken for lyrics.
         EXPECT_FALSE(f.KaraokeFound());
         EXPECT_EQ(f.LyricsStartTime(), -1);
       }},
      {"AtLAtTKaraokeGoesToTheFirstMatchAboveNinetyPercent",
       AtLAtTKaraoke(),
       true,
       {},
       {"track 2 i0 notes 0+0/0/50 0+0/0/51 0+0/0/52 96+0/0/60 192+0/0/60 288+0/0/60 384+0/0/60 "
        "480+0/0/60 576+0/0/60 672+0/0/60 lyrics 96/0:Hi\\nthere 192/0:la 288/0:la 384/0:la "
        "480/0:la 576/0:la 672/0:la",
        "track 3 i0 notes 0+0/1/50 0+0/1/51 0+0/1/52 96+0/1/60 192+0/1/60 288+0/1/60 384+0/1/60 "
        "480+0/1/60 576+0/1/60 672+0/1/60 672+0/1/64"},
       k44At96,
       1,
       true},
      {"RunningStatusAfterAMetaEvent",
       RunningStatusAfterMeta(),
       true,
       {},
       {"track 0 i0 notes 0+96/0/60 0+96/0/62 lyrics 0/0:Hel"},
       k44At96},
      {"PaddingAfterEndOfTrack",
       PaddingAfterEndOfTrack(),
       true,
       {},
       {"track 0 i0 notes 0+96/0/60", "track 1 i0 notes 0+96/1/48"},
       k44At96,
       -1,
       true},
      {"TruncatedLastChunkKeepsItsWholeEvents",
       TruncatedLastChunk(),
       true,
       {"The MIDI file could not be read whole: track chunk 0 stops at tick 96 (an event runs past "
        "the end of the file), and its last 3 bytes were left out."},
       {"track 0 i0 notes 0+96/0/60"},
       k44At96,
       -1,
       false,
       [](const TMidiFile& f) { EXPECT_EQ(f.Events()[0].size(), 2u); }},
      {"CutInsideAnEarlierChunkSaysSoOnce",
       CutInsideAnEarlierChunk(),
       true,
       {"The MIDI file could not be read whole: track chunk 1 stops at tick 96 (an event runs past "
        "the end of the file), and its last 3 bytes were left out."},
       {"track 0 i0 notes 0+96/0/60", "track 1 i0 notes 0+96/1/48"},
       k44At96,
       -1,
       false,
       [](const TMidiFile& f) { EXPECT_EQ(f.Events().size(), 2u); }},
      {"DataEndsBeforeTheLastChunk",
       DataEndsBeforeTheLastChunk(),
       false,
       {kTrackHeaderMissing},
       {"track 0 i0 notes 0+96/0/60", "track 1 i0 notes 0+96/1/48"},
       "none"},
      {"SysExPastTheEnd",
       SysExPastTheEnd(),
       true,
       {"The MIDI file could not be read whole: track chunk 0 stops at tick 96 (an event runs past "
        "the end of the file), and its last 6 bytes were left out."},
       {"track 0 i0 notes 0+96/0/60"},
       k44At96,
       -1,
       false,
       [](const TMidiFile& f) { EXPECT_EQ(f.Events()[0].size(), 2u); }},
      {"UnknownStatus",
       UnknownStatus(),
       false,
       {"close: Invalid MIDI file. Unknown MIDI event.", kTrackHeaderMissing},
       {"track 0 i0 notes 0+96/0/60"},
       "none",
       -1,
       false,
       [](const TMidiFile& f) { EXPECT_EQ(f.Events()[0].size(), 2u); }},
      {"TempoOfTwoBytes",
       TempoOfTwoBytes(),
       false,
       {"Invalid MIDI file. Meta Event Tempo length is not 3."},
       {"track 0 i0 notes 0+96/0/60"},
       k44At96},
      {"DivisionZero", OneNote(0), false, {"Invalid MIDI file. Time division is 0."}, {}, "none"},
      {"SmpteDivision",
       OneNote(0xE728),
       true,
       {},
       {"track 0 i0 notes 0+96/0/60"},
       "TimeSignature=4/4 quarter=500 tempo=500000",
       -1,
       true,
       [](const TMidiFile& f) { EXPECT_EQ(f.HeaderDivision(), 0xE728); }},
      {"NotAMidiFile",
       midi_bytes::Text("RIFF0123RMIDdata4567MTrk"),
       false,
       {"Invalid MIDI file. Header not starts with MTHD."},
       {},
       "none"},
      {"EmptyData", {}, false, {"Invalid MIDI file. Header not starts with MTHD."}, {}, "none"},
      {"HeaderLengthSeven",
       Concat({midi_bytes::Text("MThd"), {0, 0, 0, 7, 0, 0, 0, 1, 0, 96}}),
       false,
       {"Invalid MIDI file. Header length is not 6."},
       {},
       "none"},
      {"MissingTrackHeader",
       Concat({midi_bytes::Header(0, 1, 96), midi_bytes::Text("MTrx")}),
       false,
       {kTrackHeaderMissing},
       {},
       "none"},
      {"NoNotes", NoNotes(), false, {}, {}, "none", -1, true},
      {"TimePastThirtyTwoBitsStopsAtTheLargest",
       TimePastThirtyTwoBits(),
       true,
       {},
       {"track 0 i0 notes 2147483647+0/0/60"},
       k44At96},
  };
}

class MidiFileCases : public ::testing::TestWithParam<FileCase> {};

TEST_P(MidiFileCases, ReadsTheModel) {
  const FileCase& c = GetParam();
  const TMidiFile file(c.bytes, "fixture");
  EXPECT_EQ(file.Valid(), c.valid);
  EXPECT_EQ(model_text::Messages(file), c.messages);
  EXPECT_EQ(model_text::Tracks(file), c.tracks);
  // Time() gives a null pointer when reading ended before a time signature was made, and "none"
  // stands for that.
  EXPECT_EQ(file.Time() ? file.Time()->ToString().toStdString() : "none", c.time);
  EXPECT_EQ(file.LyricsTrack(), c.lyricsChunk);
  // Holds for all events of all rows, merged and rewritten lyrics included: the stored length and
  // the stored bytes must not drift apart.
  for (const auto& events : file.Events())
    for (const auto& e : events) EXPECT_EQ(e.Metalength, static_cast<int>(e.Value.size()));
  if (c.more) c.more(file);
}

// Guards the fixtures themselves: a builder mistake could otherwise pass as long as the reader
// under test accepts it.
TEST_P(MidiFileCases, WellFormedFixturesPassAnIndependentReader) {
  const FileCase& c = GetParam();
  // Rows not marked as well formed pass here without a check, whereas a missing midicsv shows up
  // as skipped.
  if (!c.wellFormed) return;
  const QString midicsv = QStandardPaths::findExecutable("midicsv");
  if (midicsv.isEmpty()) GTEST_SKIP() << "midicsv is not installed";
  QTemporaryDir dir;
  const QString path = dir.filePath("fixture.mid");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(midi_bytes::ToQByteArray(c.bytes));
  // The other process must find the complete file, so it is closed before midicsv starts.
  out.close();
  QProcess p;
  p.start(midicsv, {path});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // This record ends midicsv's output, so its presence shows that the file was read to the end.
  EXPECT_TRUE(p.readAllStandardOutput().contains("End_of_file"));
}

INSTANTIATE_TEST_SUITE_P(Files, MidiFileCases, ::testing::ValuesIn(FileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same bytes go through the three constructors. Comparing the track texts with those of
// fromBytes shows that the source has no influence on the model.
TEST(MidiFile, FileStreamAndBytesGiveTheSameModel) {
  const Bytes bytes = notation_fixtures::SoftKaraoke();
  QTemporaryDir dir;
  const QString path = dir.filePath("song.kar");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(midi_bytes::ToQByteArray(bytes));
  out.close();
  QByteArray copy = midi_bytes::ToQByteArray(bytes);
  QBuffer stream(&copy);
  ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
  stream.seek(10);  // read from the beginning whatever the position

  const TMidiFile fromBytes(bytes, "title");
  const TMidiFile fromFile(path);
  const TMidiFile fromStream(stream, "title");
  // A model read from a path is named after it, while the other two keep the title they were
  // given.
  EXPECT_EQ(fromFile.FileName(), path);
  EXPECT_EQ(fromStream.FileName(), "title");
  EXPECT_EQ(model_text::Tracks(fromFile), model_text::Tracks(fromBytes));
  EXPECT_EQ(model_text::Tracks(fromStream), model_text::Tracks(fromBytes));
  EXPECT_TRUE(fromFile.Valid());

  const TMidiFile missing(dir.filePath("gone.mid"));
  EXPECT_FALSE(missing.Valid());
  // A missing file is treated like empty data and gives the same message.
  EXPECT_EQ(model_text::Messages(missing),
            std::vector<std::string>{"Invalid MIDI file. Header not starts with MTHD."});
}

TEST(MidiFile, EndTimeTotalPulsesAndLyricTimes) {
  TMidiFile file(notation_fixtures::SoftKaraoke(), "k");
  ASSERT_TRUE(file.Valid());
  EXPECT_EQ(file.EndTime(), 288);      // the start of the last note
  EXPECT_EQ(file.TotalPulses(), 384);  // its end
  EXPECT_EQ(file.LyricsStartTime(), 96);
  EXPECT_EQ(file.LyricsEndTime(), 192);
  // A lyric list that exists but is empty counts as none.
  file.Tracks()[0].SetLyrics(std::vector<clefwarden::TMidiEvent>{});
  // The karaoke flag alone is not enough: both times depend on a track that holds at least one
  // lyric.
  EXPECT_EQ(file.LyricsStartTime(), -1);
  EXPECT_EQ(file.LyricsEndTime(), -1);
}

// With an SMPTE division the header gives ticks per second, and the tempo turns them into ticks
// per quarter. The high byte 0xE7 is -25, for 25 frames a second. With 0x28, or 40 ticks a frame,
// that is 1000 ticks a second, and 400000 microseconds make a quarter of 400.
TEST(MidiFile, SmpteDivisionRoundsTheQuarterNoteHalfToEven) {
  struct Row {
    uint16_t division;
    uint32_t tempo;
    int quarter;
  };
  // 25 frames of 1 tick: 25 ticks a second; 12.5 rounds to 12, 13.5 to 14; 0 ticks gives 1.
  for (const Row& r : {Row{0xE701, 500000, 12}, Row{0xE701, 540000, 14}, Row{0xE728, 400000, 400},
                       Row{0xE700, 500000, 1}}) {
    // The tempo stands in a chunk of its own, so the quarter must be worked out from the tempo of
    // the whole file and not from that of the note chunk.
    Track conductor;
    conductor.Tempo(0, r.tempo).End();
    Track notes;
    notes.Note(0, 0, 60, 10).End();
    const TMidiFile file(midi_bytes::Smf(1, r.division, {conductor, notes}), "smpte");
    ASSERT_TRUE(file.Valid());
    EXPECT_EQ(file.QuarterNote(), r.quarter) << std::hex << r.division << std::dec << r.tempo;
    // The time signature has to carry the converted quarter as well, not the raw division.
    EXPECT_EQ(file.Time()->Quarter(), r.quarter);
  }
}

}  // namespace

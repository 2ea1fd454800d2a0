// Saving lyrics into a file's chunks: each edit is written and read back by midicsv and mido.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "tests/viewer/notation/MidiBytes.h"
#include "tests/viewer/notation/ModelText.h"
#include "tests/viewer/notation/NotationFixtures.h"
#include "tests/viewer/notation/WriteSupport.h"
#include "viewer/notation/MidiFile.h"

namespace {

using clefwarden::TMidiFile;
using midi_bytes::Bytes;
using midi_bytes::Track;

// A melody with a lyric at 0, note ons at 0, 96 and (a chord) 192, ending at 288.
Bytes Melody() {
  Track conductor;
  conductor.Tempo(0, 500000).End();
  // The conductor chunk holds no notes, so track 0 of an edit is this second chunk: number 1 in
  // the mido lines and in deltaChunk, number 2 in the midicsv lines.
  Track melody;
  melody.Name("Melody")
      .Program(0, 0, 0)
      .On(0, 0, 60)
      .Meta(0, 0x05, "Do")
      .Off(96, 0, 60)
      .On(0, 0, 62)
      .Off(96, 0, 62)
      .On(0, 0, 64)
      .On(0, 0, 67)
      .Off(96, 0, 64)
      .Off(0, 0, 67)
      .End();
  return midi_bytes::Smf(1, 96, {conductor, melody});
}

// A lyric of delta 30 in front of a note off of delta 10; the first note on at 50.
Bytes LateStart() {
  Track melody;
  // The lyric falls at 50 + 30 = 80 and the note off, like the end of track, at 90, so the chunk's
  // deltas read 50, 30, 10, 0.
  melody.On(50, 0, 60).Meta(30, 0x05, "la").Off(10, 0, 60).End();
  return midi_bytes::Smf(1, 96, {melody});
}

// Format 0 with two channels at the same ticks; a lyric of channel 0 at 96.
Bytes TwoChannels() {
  Track t;
  // At tick 96 each channel has a note on of its own with "mel" between them. A lyric saved for
  // channel 1 is therefore expected behind the second note on, not behind the first one of that
  // tick.
  t.On(0, 0, 60)
      .On(0, 1, 48)
      .Off(96, 0, 60)
      .Off(0, 1, 48)
      .On(0, 0, 62)
      .Meta(0, 0x05, "mel")
      .On(0, 1, 50)
      .Off(96, 0, 62)
      .Off(0, 1, 50)
      .End();
  return midi_bytes::Smf(0, 96, {t});
}

// One call of SaveALyricEvent. The rows of a case are applied in order to the same file.
struct Edit {
  int track;  // index into the note tracks
  // Absolute time from the start of the chunk, not a delta.
  int tick;
  // The formatted form: "..1ah" stands for " ah" and "Re..2" for "Re" with a line feed behind it.
  // An empty text deletes the lyric of the tick.
  QByteArray text;
};

struct EditCase {
  const char* name;
  Bytes input;
  std::vector<Edit> edits;
  // Midicsv counts tracks from 1 and gives absolute ticks, while the chunk numbers in lyrics and
  // deltaChunk count from 0.
  std::string csv;                  // midicsv of the written file
  std::vector<std::string> lyrics;  // as mido reports them: chunk, tick, text
  int deltaChunk = -1;              // when set, the deltas of this chunk as written
  std::vector<int> deltas = {};
  // GoogleTest finds this by argument-dependent lookup and prints the case name on a failure
  // instead of the raw bytes.
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

// The records up to the first note on, which none of the edits of Melody touches; what follows
// depends on the case.
const char kMelodyHead[] =
    "0, 0, Header, 1, 2, 96\n"
    "1, 0, Start_track\n"
    "1, 0, Tempo, 500000\n"
    "1, 0, End_track\n"
    "2, 0, Start_track\n"
    "2, 0, Title_t, \"Melody\"\n"
    "2, 0, Program_c, 0, 0\n"
    "2, 0, Note_on_c, 0, 60, 100\n";

std::string MelodyCsv(const std::string& fromLyric) {
  return kMelodyHead + fromLyric;
}

std::vector<EditCase> EditCases() {
  // The rest of the melody is cut at its ticks, so that a case can put its lyric line between two
  // pieces.
  const std::string rest96 =
      "2, 96, Note_off_c, 0, 60, 64\n"
      "2, 96, Note_on_c, 0, 62, 100\n";
  // The case that adds a lyric at 192 spells these lines out instead, because its lyric falls
  // between the two note ons of the chord.
  const std::string rest192 =
      "2, 192, Note_off_c, 0, 62, 64\n"
      "2, 192, Note_on_c, 0, 64, 100\n"
      "2, 192, Note_on_c, 0, 67, 100\n";
  const std::string end =
      "2, 288, Note_off_c, 0, 64, 64\n"
      "2, 288, Note_off_c, 0, 67, 64\n"
      "2, 288, End_track\n"
      "0, 0, End_of_file\n";
  // Left out by the case that replaces the lyric at 0, where "Re" stands in its place.
  const std::string doLine = "2, 0, Lyric_t, \"Do\"\n";
  // Delta arithmetic behind the rows: a lyric at 48 splits the 96 of the following note off into
  // 48 and 48; deleting the lyric at 80 adds its 30 to the note off's 10, giving 40; a lyric at 20
  // leaves the note on at 50 a delta of 30; a lyric at 200 lies 110 behind the note off at 90, and
  // the end of track follows it with 0. The notes keep their absolute ticks throughout, which is
  // the rule an edit has to respect.
  return {
      {"AtANoteOnGoesRightAfterTheFirstNoteOn",
       Melody(),
       {{0, 192, "Mi"}},
       MelodyCsv(doLine + rest96 +
                 "2, 192, Note_off_c, 0, 62, 64\n2, 192, Note_on_c, 0, 64, 100\n"
                 "2, 192, Lyric_t, \"Mi\"\n2, 192, Note_on_c, 0, 67, 100\n" +
                 end),
       {"1 0 Do", "1 192 Mi"}},
      {"BetweenTicksGoesInFrontOfTheNextEvent",
       Melody(),
       {{0, 48, "..1ah"}},
       MelodyCsv(doLine + "2, 48, Lyric_t, \" ah\"\n" + rest96 + rest192 + end),
       {"1 0 Do", "1 48  ah"},
       1,
       {0, 0, 0, 0, 48, 48, 0, 96, 0, 0, 96, 0, 0}},
      {"ReplacesTheLyricOfItsTick",
       Melody(),
       {{0, 0, "Re..2"}},
       MelodyCsv("2, 0, Lyric_t, \"Re\\012\"\n" + rest96 + rest192 + end),
       {"1 0 Re\\n"}},
      {"DeletingHandsTheDeltaOn",
       LateStart(),
       {{0, 80, ""}},
       "0, 0, Header, 1, 1, 96\n1, 0, Start_track\n1, 50, Note_on_c, 0, 60, 100\n"
       "1, 90, Note_off_c, 0, 60, 64\n1, 90, End_track\n0, 0, End_of_file\n",
       {},
       0,
       {50, 40, 0}},
      {"InFrontOfTheFirstEventTakesItsTimeAsDelta",
       LateStart(),
       {{0, 20, "up"}},
       "0, 0, Header, 1, 1, 96\n1, 0, Start_track\n1, 20, Lyric_t, \"up\"\n"
       "1, 50, Note_on_c, 0, 60, 100\n1, 80, Lyric_t, \"la\"\n"
       "1, 90, Note_off_c, 0, 60, 64\n1, 90, End_track\n0, 0, End_of_file\n",
       {"0 20 up", "0 80 la"},
       0,
       {20, 30, 30, 10, 0}},
      {"AtTheEndOfTrackGoesInFrontOfIt",
       LateStart(),
       {{0, 90, "end"}},
       "0, 0, Header, 1, 1, 96\n1, 0, Start_track\n1, 50, Note_on_c, 0, 60, 100\n"
       "1, 80, Lyric_t, \"la\"\n1, 90, Note_off_c, 0, 60, 64\n1, 90, Lyric_t, \"end\"\n"
       "1, 90, End_track\n0, 0, End_of_file\n",
       {"0 80 la", "0 90 end"},
       0,
       {50, 30, 10, 0, 0}},
      {"AfterTheEndOfTrackMovesTheEndOfTrack",
       LateStart(),
       {{0, 200, "late"}},
       "0, 0, Header, 1, 1, 96\n1, 0, Start_track\n1, 50, Note_on_c, 0, 60, 100\n"
       "1, 80, Lyric_t, \"la\"\n1, 90, Note_off_c, 0, 60, 64\n1, 200, Lyric_t, \"late\"\n"
       "1, 200, End_track\n0, 0, End_of_file\n",
       {"0 80 la", "0 200 late"},
       0,
       {50, 30, 10, 110, 0}},
      {"AChannelSplitFileEditsChunkZeroOnTheTracksChannel",
       TwoChannels(),
       {{1, 96, "bass"}},
       "0, 0, Header, 0, 1, 96\n1, 0, Start_track\n1, 0, Note_on_c, 0, 60, 100\n"
       "1, 0, Note_on_c, 1, 48, 100\n1, 96, Note_off_c, 0, 60, 64\n1, 96, Note_off_c, 1, 48, 64\n"
       "1, 96, Note_on_c, 0, 62, 100\n1, 96, Lyric_t, \"mel\"\n1, 96, Note_on_c, 1, 50, 100\n"
       "1, 96, Lyric_t, \"bass\"\n1, 192, Note_off_c, 0, 62, 64\n1, 192, Note_off_c, 1, 50, 64\n"
       "1, 192, End_track\n0, 0, End_of_file\n",
       {"0 96 mel", "0 96 bass"}},
      {"AKaraokeFileEditsItsLyricChunk",
       notation_fixtures::SoftKaraoke(),
       {{0, 192, "KLE"}, {0, 288, "star"}},
       "0, 0, Header, 1, 4, 120\n1, 0, Start_track\n1, 0, Tempo, 600000\n1, 0, End_track\n"
       "2, 0, Start_track\n2, 0, Title_t, \"Soft Karaoke\"\n2, 0, Text_t, \"@KMIDI KARAOKE FILE\"\n"
       "2, 0, End_track\n3, 0, Start_track\n3, 0, Title_t, \"Words\"\n"
       "3, 0, Text_t, \"@TTwinkle\"\n3, 96, Lyric_t, \"Twin\"\n3, 192, Lyric_t, \"KLE\"\n"
       "3, 288, Lyric_t, \"star\"\n3, 288, End_track\n4, 0, Start_track\n"
       "4, 0, Title_t, \"Melody\"\n4, 0, Program_c, 0, 73\n4, 96, Note_on_c, 0, 60, 100\n"
       "4, 192, Note_off_c, 0, 60, 64\n4, 192, Note_on_c, 0, 60, 100\n"
       "4, 288, Note_off_c, 0, 60, 64\n4, 288, Note_on_c, 0, 67, 100\n"
       "4, 384, Note_off_c, 0, 67, 64\n4, 384, End_track\n0, 0, End_of_file\n",
       {"2 96 Twin", "2 192 KLE", "2 288 star"}},
  };
}

class LyricEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(LyricEdits, WriteTheExpectedFile) {
  const EditCase& c = GetParam();
  TMidiFile file(c.input, "fixture");
  ASSERT_TRUE(file.Valid());
  for (const Edit& e : c.edits) file.SaveALyricEvent(e.track, e.tick, e.text);
  // The directory is removed when this object goes out of scope, so the checks below must run
  // while it lives.
  QTemporaryDir dir;
  const QString path = dir.filePath("edited.mid");
  ASSERT_TRUE(file.Write(path));

  // The comparison is left out when the helper yields no text; the delta check further down needs
  // no outside tool.
  if (const auto csv = write_support::Midicsv(path)) {
    EXPECT_EQ(*csv, c.csv);
  }
  if (write_support::MidoAvailable()) {
    EXPECT_EQ(write_support::MidoLyrics(path), c.lyrics);
  }
  if (c.deltaChunk >= 0) {
    // Reading the written file again takes the deltas from its bytes, not from the edited model in
    // memory. Midicsv shows absolute ticks, so the deltas need a check of their own.
    const TMidiFile written(path);
    std::vector<int> deltas;
    for (const auto& e : written.Events()[static_cast<size_t>(c.deltaChunk)])
      deltas.push_back(e.DeltaTime);
    EXPECT_EQ(deltas, c.deltas);
  }
}

// GoogleTest accepts letters, digits and underscores in these names and wants them unique, so a
// new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Edits, LyricEdits, ::testing::ValuesIn(EditCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LyricEdit, TheNoteTrackFollowsTheChunk) {
  TMidiFile file(TwoChannels(), "split");
  ASSERT_TRUE(file.Valid());
  // Both edits aim at tick 96 of the same chunk. Adding "bass" must leave "mel" alone, and the
  // deletion for track 0 must then remove "mel" and not the new lyric.
  file.SaveALyricEvent(1, 96, "..1bass");
  file.SaveALyricEvent(0, 96, "");
  // The track's own copy of the new lyric is listed as 96/0, although the event in the chunk is
  // expected on channel 1 below.
  EXPECT_EQ(model_text::Tracks(file),
            (std::vector<std::string>{"track 1 i0 notes 0+96/0/60 96+96/0/62 lyrics",
                                      "track 2 i0 notes 0+96/1/48 96+96/1/50 lyrics 96/0: bass"}));
  // Reading gives the formatted form back, while the stored bytes checked below begin with a real
  // blank.
  EXPECT_EQ(file.Tracks()[1].GetALyric(96), "..1bass");
  // The chunk's new lyric carries the track's channel; channel 0's lyric is gone.
  int lyrics = 0;
  for (const auto& e : file.Events()[0])
    if (e.IsLyric()) {
      ++lyrics;
      EXPECT_EQ(e.Channel, 1);
      EXPECT_EQ(model_text::Bytes(e.Value), " bass");
    }
  // Without this count the loop would also pass if the chunk held no lyric at all.
  EXPECT_EQ(lyrics, 1);
}

TEST(LyricEdit, AnUnchangedTextAndANothingToDeleteChangeNoByte) {
  // The four edits are the text already there, a deletion where no lyric is, a negative tick, and
  // a track index beyond the single note track.
  for (const Edit& edit : {Edit{0, 0, "Do"}, Edit{0, 50, ""}, Edit{0, -5, "x"}, Edit{7, 0, "x"}}) {
    // Each edit gets a fresh file, so a change made by one cannot be hidden or undone by the next.
    TMidiFile file(Melody(), "melody");
    file.SaveALyricEvent(edit.track, edit.tick, edit.text);
    QTemporaryDir dir;
    ASSERT_TRUE(file.Write(dir.filePath("same.mid")));
    EXPECT_EQ(write_support::ReadBytes(dir.filePath("same.mid")),
              midi_bytes::ToQByteArray(Melody()))
        << edit.track << ":" << edit.tick << ":" << edit.text.toStdString();
  }
}

}  // namespace

// Lyric texts: the formatted form, and reading and saving the lyric of a note track.
#include <gtest/gtest.h>
#include <QString>

#include "tests/viewer/notation/ModelText.h"
#include "viewer/notation/Lyrics.h"
#include "viewer/notation/MidiTrack.h"

namespace {

using clefwarden::TMidiTrack;

// The first table is checked in both directions, the second from formatted to text alone.
struct EscapeCase {
  QByteArray text;
  QByteArray formatted;
};

TEST(LyricText, FormattedFormEscapesOnlyTheFirstAndLastCharacterAndIsUndone) {
  // A text of one character gets one escape, not two. In "  x  " the outer blanks become "..1" and
  // the inner ones stay, which gives "..1 x ..1".
  const EscapeCase cases[] = {
      {"", ""},
      {" Twin\n", "..1Twin..2"},
      {" ", "..1"},
      {"\n", "..2"},
      {"\r", "..3"},
      {"a b", "a b"},
      {"\rla ", "..3la..1"},
      {"  x  ", "..1 x ..1"},  // one escape at each end, no more
      {"\n\n", "..2..2"},
      {"x", "x"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(TMidiTrack::GetFormattedStr(c.text), c.formatted) << c.text.toStdString();
    EXPECT_EQ(TMidiTrack::GetNormalStr(c.formatted), c.text) << c.formatted.toStdString();
    // The free function has to agree with the track's static one on each row.
    EXPECT_EQ(clefwarden::NormalLyricText(c.formatted), c.text);
  }
  // Only an escape at an end counts, and a text of fewer than three characters holds none.
  const EscapeCase normalOnly[] = {
      {"a..1b", "a..1b"}, {".", "."}, {"..", ".."}, {"..4", "..4"}, {"x ", "x..1"}};
  for (const EscapeCase& c : normalOnly)
    EXPECT_EQ(TMidiTrack::GetNormalStr(c.formatted), c.text) << c.formatted.toStdString();
}

TEST(LyricText, EncodesWindows1252AndRefusesOtherCharacters) {
  // The literal is split because a hex escape takes in all hex digits that follow: "\xDFe" would
  // be read as one number.
  EXPECT_EQ(clefwarden::EncodeLyricText(QStringLiteral("Grüße")), QByteArray("Gr\xFC\xDF"
                                                                             "e"));
  EXPECT_EQ(clefwarden::EncodeLyricText(QString(QChar(0x20AC))), QByteArray("\x80"));
  // A null string encodes to an empty text and is not refused.
  EXPECT_EQ(clefwarden::EncodeLyricText(QString()), QByteArray());
  // One character without a code refuses the whole text; the "a" in front of it is not returned
  // alone.
  EXPECT_FALSE(clefwarden::EncodeLyricText(QStringLiteral("a\u4E2D")));
  EXPECT_FALSE(clefwarden::EncodeLyricText(QString(QChar(0x0080))));  // 0x80 is the euro sign
}

// Events are added in the order given, and the tests list them by ascending time.
TMidiTrack TrackWithLyrics(std::initializer_list<std::pair<int, const char*>> lyrics) {
  TMidiTrack track(1);
  for (const auto& [time, text] : lyrics) track.AddLyric(clefwarden::NewLyricEvent(time, text));
  return track;
}

TEST(TrackLyrics, GetALyricJoinsTheTextsOfOneStartTimeFormatted) {
  const TMidiTrack track = TrackWithLyrics({{0, "Do"}, {96, " Twin"}, {96, "kle\n"}, {192, "x"}});
  EXPECT_EQ(track.GetALyric(96), "..1Twinkle..2");
  EXPECT_EQ(track.GetALyric(0), "Do");
  // Neither a time between two lyrics nor one behind the last falls back to a neighbour, and a
  // track without a list answers in the same way.
  EXPECT_EQ(track.GetALyric(50), "");
  EXPECT_EQ(track.GetALyric(500), "");
  EXPECT_EQ(TMidiTrack(2).GetALyric(0), "");
}

struct SaveCase {
  const char* name;
  // True starts from "Do", "Re" and "Mi" at 0, 96 and 192; false starts from a track that has no
  // list.
  bool withList;
  int time;
  QByteArray text;
  std::string expected;  // the track as model_text writes it
};

TEST(TrackLyrics, SaveALyricSetsReplacesInsertsAndDeletes) {
  const SaveCase cases[] = {
      {"first lyric makes the list", false, 96, "..1la", "track 1 i0 notes lyrics 96/0: la"},
      {"deleting without a list does nothing", false, 96, "", "track 1 i0 notes"},
      {"replaces", true, 96, "la", "track 1 i0 notes lyrics 0/0:Do 96/0:la 192/0:Mi"},
      {"deletes", true, 96, "", "track 1 i0 notes lyrics 0/0:Do 192/0:Mi"},
      {"inserts in order", true, 100, "x",
       "track 1 i0 notes lyrics 0/0:Do 96/0:Re 100/0:x 192/0:Mi"},
      {"appends", true, 300, "..2x", "track 1 i0 notes lyrics 0/0:Do 96/0:Re 192/0:Mi 300/0:\\nx"},
      {"deleting what is not there does nothing", true, 100, "",
       "track 1 i0 notes lyrics 0/0:Do 96/0:Re 192/0:Mi"},
  };
  for (const SaveCase& c : cases) {
    TMidiTrack track =
        c.withList ? TrackWithLyrics({{0, "Do"}, {96, "Re"}, {192, "Mi"}}) : TMidiTrack(1);
    track.SaveALyric(c.time, c.text);
    // The expected text shows real characters: "..2x" is saved as a line feed and "x", written
    // here as \nx.
    EXPECT_EQ(model_text::Track(track), c.expected) << c.name;
    if (track.Lyrics())
      for (const auto& e : *track.Lyrics()) {
        EXPECT_TRUE(e.IsLyric()) << c.name;
        // The length field has to follow the text when a lyric is replaced as well as when it is
        // new.
        EXPECT_EQ(e.Metalength, static_cast<int>(e.Value.size())) << c.name;
      }
  }
  // An empty list is treated like none: a lyric makes it hold one event.
  TMidiTrack emptied(1);
  emptied.SetLyrics(std::vector<clefwarden::TMidiEvent>{});
  emptied.SaveALyric(5, "a");
  EXPECT_EQ(model_text::Track(emptied), "track 1 i0 notes lyrics 5/0:a");
}

}  // namespace

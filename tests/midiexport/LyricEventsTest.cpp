// Whether the score view's file holds lyrics: only a lyric meta event with text counts, found
// by walking the chunks and events as a reader does, never by the bytes' look alone.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <initializer_list>

#include "midiexport/sequence/smf/LyricEvents.h"

namespace {

// Takes ints so that values from 0x80 up can be written in braces without a narrowing error; each
// is cut to one byte.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(char(v));
  return out;
}

// A negative length means the body's real size; other values let a case claim a false one. The id
// must have at least four characters. The length is written high byte first, so 400 becomes 00 00
// 01 90.
QByteArray Chunk(const char* id, const QByteArray& body, int declared = -1) {
  const quint32 n = declared < 0 ? quint32(body.size()) : quint32(declared);
  return QByteArray(id, 4) +
         Bytes({int(n >> 24), int(n >> 16 & 0xFF), int(n >> 8 & 0xFF), int(n & 0xFF)}) + body;
}

QByteArray Header(int tracks) {
  return Chunk("MThd", Bytes({0, 1, 0, tracks, 0, 96}));
}

// The second event leaves out its status: after delta 0x60 come key 0x3C and velocity 0 under the
// earlier 0x90. A walk that forgets that status never reaches a lyric placed behind these notes.
const QByteArray kNotes = Bytes({0x00, 0x90, 0x3C, 0x64, 0x60, 0x3C, 0x00});  // running status
const QByteArray kEnd = Bytes({0x00, 0xFF, 0x2F, 0x00});
const QByteArray kLyric = Bytes({0x00, 0xFF, 0x05, 0x02, 'L', 'a'});

QByteArray Song(std::initializer_list<QByteArray> tracks) {
  QByteArray out = Header(int(tracks.size()));
  for (const QByteArray& t : tracks) out += Chunk("MTrk", t);
  return out;
}

// Damage ends the walk, but what was readable before it still counts. A chunk claiming 400 bytes
// and holding 13 is read to the file's end, so its lyric is found. A claim of 0x7FFFFFF0 swallows
// the next track's header, so the lyric there is not. A delta may take four bytes at most, and a
// data byte with no earlier status is no event.
TEST(LyricEvents, OnlyALyricWithTextInATrackCounts) {
  const struct Case {
    const char* name;
    QByteArray file;
    bool lyrics;
  } cases[] = {
      {"notes only", Song({kNotes + kEnd}), false},
      {"a lyric after notes in running status", Song({kNotes + kLyric + kEnd}), true},
      {"a lyric in the second track", Song({kNotes + kEnd, kNotes + kLyric + kEnd}), true},
      {"an empty lyric", Song({Bytes({0x00, 0xFF, 0x05, 0x00}) + kEnd}), false},
      {"a text event", Song({Bytes({0x00, 0xFF, 0x01, 0x02, 'L', 'a'}) + kEnd}), false},
      {"FF 05 inside a SysEx block", Song({Bytes({0x00, 0xF0, 0x03, 0xFF, 0x05, 0xF7}) + kEnd}),
       false},
      {"FF 05 inside a chunk of another kind",
       Header(1) + Chunk("XFIH", kLyric) + Chunk("MTrk", kNotes + kEnd), false},
      {"a lyric after a chunk of another kind",
       Header(1) + Chunk("XFIH", Bytes({1, 2, 3})) + Chunk("MTrk", kLyric), true},
      {"a lyric without a header chunk", Chunk("MTrk", kLyric), false},
      {"a lyric whose text runs past the chunk", Song({Bytes({0x00, 0xFF, 0x05, 0x09, 'L'})}),
       false},
      {"a lyric in a chunk cut short by the file's end",
       Header(1) + Chunk("MTrk", kNotes + kLyric, 400), true},
      {"a lyric after a damaged event", Song({Bytes({0x00, 0x3C, 0x64}) + kLyric + kEnd}), false},
      {"a lyric after a delta of five bytes",
       Song({Bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64}) + kLyric}), false},
      {"a lyric after a chunk that claims more than the file holds",
       Header(2) + Chunk("MTrk", kNotes, 0x7FFFFFF0) + Chunk("MTrk", kLyric), false},
      {"nothing", QByteArray(), false},
      {"a header cut short", QByteArray("MThd\0\0", 6), false},
  };
  // A non-fatal check, so one failing case does not hide the others.
  for (const Case& c : cases) EXPECT_EQ(midiseq::HoldsLyrics(c.file), c.lyrics) << c.name;
}

TEST(LyricEvents, AnExportHoldsNone) {
  for (const char* path : {ZT_TEST_DATA "/playback/zentrillo_export.mid",
                           ZT_TEST_DATA "/midiexport/export_fixture.mid"}) {
    QFile file(QString::fromUtf8(path));
    // Must be fatal: an unopened file would read as empty, which holds no lyrics, and the check
    // below would pass without testing anything.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    EXPECT_FALSE(midiseq::HoldsLyrics(file.readAll())) << path;
  }
}

}  // namespace

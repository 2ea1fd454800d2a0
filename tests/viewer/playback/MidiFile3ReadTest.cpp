// Reading MIDI files into the playback model: tracks, tempo map, length, errors and syllables.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "tests/viewer/playback/PlaybackFixtures.h"
#include "viewer/playback/MidiFile3.h"

namespace {

using clefwarden::playback::TMidiFile3;
using playback_fixtures::Off;
using playback_fixtures::On;
using smf::Bytes;
using smf::EndOfTrack;
using smf::File;
using smf::Tempo;
using smf::Text;
using smf::Track;

// Compares each fixture with the tracks, tempo map and lengths listed beside it. The counts are
// asserted before the loops, because the loops index the expected lists with the counts of the
// file.
TEST(PlaybackRead, FixturesGiveTheirTracksMapAndLength) {
  for (const auto& f : playback_fixtures::Fixtures()) {
    SCOPED_TRACE(f.name);
    TMidiFile3 file;
    ASSERT_TRUE(file.ReadFromBytes(f.bytes, "fixture.mid")) << file.ReadError().toStdString();
    EXPECT_TRUE(file.ReadError().isEmpty());
    ASSERT_EQ(file.TrackCount(), static_cast<int>(f.tracks.size()));
    for (int i = 0; i < file.TrackCount(); ++i) {
      EXPECT_EQ(file.GetTrack(i)->EventCount(), f.tracks[i].events) << "track " << i;
      EXPECT_EQ(file.GetTrack(i)->Notes(), f.tracks[i].notes) << "track " << i;
    }
    ASSERT_EQ(file.TempoCount(), static_cast<int>(f.map.size()));
    for (int i = 0; i < file.TempoCount(); ++i) {
      const auto* e = file.GetTempo(i);
      // An entry is its tick, the time in milliseconds at that tick, and the tempo in microseconds
      // a quarter that holds from there.
      EXPECT_EQ((std::array<uint32_t, 3>{e->TickPos, e->TimePos, e->Tempo}), f.map[i])
          << "entry " << i;
    }
    EXPECT_EQ(file.Duration(), f.duration);
    EXPECT_EQ(file.PlayTicks(), f.playTicks);
    EXPECT_EQ(file.Valid(), f.valid);
    EXPECT_EQ(file.LyricsTrack(), f.lyricsTrack);
    // An index one past the end or below 0 gives a null pointer, so callers can probe without
    // checking the count first.
    EXPECT_EQ(file.GetTrack(file.TrackCount()), nullptr);
    EXPECT_EQ(file.GetTempo(-1), nullptr);
  }
}

// Fixtures are picked by index here and in later tests, so a new one inserted before them changes
// what these tests read. For an SMPTE division TicksPerQuarter holds the ticks of a second, and
// TickUnit tells the two meanings apart.
TEST(PlaybackRead, SmpteDivisionCountsTicksPerSecond) {
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromBytes(playback_fixtures::Fixtures()[1].bytes, "smpte.mid"));
  EXPECT_EQ(file.TickUnit(), 1);
  EXPECT_EQ(file.TicksPerQuarter(), 1000);
}

TEST(PlaybackRead, EndOfTrackKeepsItsTickButNotInTheLength) {
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromBytes(
      File(1, 96, {Track({{0, On(60)}, {96, Off(60)}, {96, EndOfTrack()}})}), "eot.mid"));
  // One track read is split: the end of track lands in the meta track.
  const auto* endOfTrack = file.GetTrack(0)->GetEvent(0);
  ASSERT_NE(endOfTrack, nullptr);
  EXPECT_EQ(endOfTrack->Data1, 0x2F);
  // Positions are absolute: 96 ticks to the note-off and 96 more to the end of track. PlayTicks
  // stays at 96, so silence after the last note does not lengthen the song.
  EXPECT_EQ(endOfTrack->Positon, 192u);
  EXPECT_EQ(file.PlayTicks(), 96u);
}

// Event 1 holds the tempo that was kept, as three big-endian bytes, and the end of track follows
// directly. A dropped tempo still in the track would sit between them and shift the index.
TEST(PlaybackRead, DroppedTempoLeavesItsTrack) {
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromBytes(playback_fixtures::Fixtures()[4].bytes, "tempo.mid"));
  const auto* track = file.GetTrack(0);
  EXPECT_EQ(track->GetEvent(1)->Msg, smf::Be(250000, 3));
  EXPECT_EQ(track->GetEvent(2)->Data1, 0x2F);
}

// The event checked here was written without a status byte and takes the 0x90 of an earlier
// note-on, although a meta event stood between them.
TEST(PlaybackRead, RunningStatusSurvivesMetaButNotSystemExclusive) {
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromBytes(playback_fixtures::Fixtures()[5].bytes, "rs.mid"));
  const auto* running = file.GetTrack(1)->GetEvent(2);
  EXPECT_EQ(running->Event, 0x90);
  EXPECT_EQ(running->Data1, 62);
  EXPECT_EQ(running->Positon, 96u);

  // Here a system exclusive event comes between the note-on and the bare data bytes 62, 100. It
  // clears the running status, so 62 is not accepted as a note and the read fails.
  const QByteArray sysexBreaks =
      File(1, 96, {Track({{0, On(60)}, {0, Bytes({0xF0, 2, 0x7E, 0xF7})}, {0, Bytes({62, 100})}})});
  EXPECT_FALSE(file.ReadFromBytes(sysexBreaks, "rs.mid"));
  EXPECT_TRUE(file.ReadError().startsWith("Status byte required at,"));
}

// The texts as the window shows them, with the read position after the offending byte.
TEST(PlaybackRead, ErrorTextsAreExact) {
  // The cases are cut from this track and the header below: mid(4) drops the four-byte ID so that
  // another can be put in front, and mid(8) drops the length as well.
  const QByteArray goodTrack = Track({{0, On(60)}, {96, Off(60)}, {0, EndOfTrack()}});
  const QByteArray header = smf::Header(1, 1, 96);
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"no MThd", "MTrd" + header.mid(4) + goodTrack, "Invalid MIDI header song.mid"},
      {"RIFF without MThd at 20", smf::Riff("XXXX" + header.mid(4) + goodTrack),
       "Invalid MIDI header song.mid"},
      {"header length 7", "MThd" + smf::Be(7, 4) + header.mid(8) + goodTrack,
       "Invalid MIDI header song.mid"},
      {"empty file", QByteArray(), "Invalid MIDI header song.mid"},
      {"no MTrk", header + "MTrx" + goodTrack.mid(4),
       "Invalid MIDI track ID. File not opened: song.mid"},
      // header 14 + "MTrk" 4 + length 4, then 00 F0 02 01 02 (no F7), 00 90: 0x90 is byte 28
      {"system exclusive continuation expected",
       header + Track({{0, Bytes({0xF0, 2, 1, 2})}, {0, On(60)}, {0, EndOfTrack()}}),
       "Expected system exclusive continue byte at,\r\n\r\n29"},
      // 00 3C: the data byte is byte 23
      {"data byte without status", header + Track({{0, Bytes({60, 100})}, {0, EndOfTrack()}}),
       "Status byte required at,\r\n\r\n24"},
      {"position counts the RIFF wrapper",
       smf::Riff(header + Track({{0, Bytes({60, 100})}, {0, EndOfTrack()}})),
       "Status byte required at,\r\n\r\n44"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMidiFile3 file;
    // The path is given in full, while the messages show the bare file name.
    EXPECT_FALSE(file.ReadFromBytes(c.bytes, "/home/user/songs/song.mid"));
    EXPECT_EQ(file.ReadError(), c.text);
    // A failed read must not leave a file that can be played.
    EXPECT_FALSE(file.Valid());
  }
}

// Two kinds of failure leave ReadError empty, so an empty text does not mean that reading worked;
// the return value decides.
TEST(PlaybackRead, FailuresWithoutMessageKeepThePreviousContent) {
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromBytes(playback_fixtures::Fixtures()[2].bytes, "good.mid"));
  ASSERT_TRUE(file.Valid());

  // A division of 0 is refused. This file has one track, so the two tracks counted below can only
  // be those of the file read before. They stay readable, but the file no longer counts as valid.
  EXPECT_FALSE(file.ReadFromBytes(
      smf::HeaderDivision(1, 1, 0, 0) + Track({{0, On(60)}, {0, EndOfTrack()}}), "zero.mid"));
  EXPECT_TRUE(file.ReadError().isEmpty());
  EXPECT_FALSE(file.Valid());
  EXPECT_EQ(file.TrackCount(), 2);
  EXPECT_EQ(file.TempoCount(), 1);

  QTemporaryDir dir;
  // A file that cannot be opened behaves the same way and leaves the earlier tracks in place.
  EXPECT_FALSE(file.ReadFromFile(dir.filePath("missing.mid")));
  EXPECT_TRUE(file.ReadError().isEmpty());
  EXPECT_EQ(file.TrackCount(), 2);

  // An explicit call, unlike a failed read, does empty the tracks, the tempo map and the lyrics.
  file.InvalidateMidiData();
  EXPECT_EQ(file.TrackCount(), 0);
  EXPECT_EQ(file.TempoCount(), 0);
  EXPECT_EQ(file.LyricsTrack(), -1);
  EXPECT_TRUE(file.SyncLyrics().empty());
}

TEST(PlaybackRead, TimeSignatureIsTheLastOfTwoToFourBytes) {
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromBytes(playback_fixtures::Fixtures()[2].bytes, "plain.mid"));
  EXPECT_EQ(file.TimeSignature().Numerator, 4);
  EXPECT_EQ(file.TimeSignature().Denominator, 4);
  EXPECT_EQ(file.TimeSignature().Metronome, 0);
  EXPECT_EQ(file.TimeSignature().Notes, 8);

  // The denominator is stored as a power of two, so 3 means 8 and 2 means 4. The first event gives
  // 6/8 with 36 and 8, the second has five bytes and is passed over, and the third gives 3/4.
  const QByteArray signatures = File(
      1, 96,
      {Track({{0, smf::Meta(0x58, Bytes({6, 3, 36, 8}))},
              {96, smf::Meta(0x58, Bytes({9, 3, 1, 2, 3}))},  // five bytes: not taken
              {0, EndOfTrack()}}),
       Track(
           {{0, smf::Meta(0x58, Bytes({3, 2}))}, {0, On(60)}, {96, Off(60)}, {0, EndOfTrack()}})});
  // Tracks are taken one after the other, so the event at tick 0 of the second track counts as
  // later than those of the first.
  ASSERT_TRUE(file.ReadFromBytes(signatures, "sig.mid"));
  EXPECT_EQ(file.TimeSignature().Numerator, 3);
  EXPECT_EQ(file.TimeSignature().Denominator, 4);
  // The last signature has two bytes and says nothing of these fields, so 36 and 8 remain from the
  // first one.
  EXPECT_EQ(file.TimeSignature().Metronome, 36);
  EXPECT_EQ(file.TimeSignature().Notes, 8);
}

TEST(PlaybackRead, KaraokeSyllables) {
  // The marks @L and @T and three syllables at ticks 96, 192 and 288. A leading backslash or slash
  // says where a new paragraph or line begins.
  const QByteArray words = Track({{0, Text(3, "Words")},
                                  {0, Text(1, "@LENGL")},
                                  {0, Text(1, "@THello song")},
                                  {96, Text(1, "\\Hel")},
                                  {96, Text(1, "lo ")},
                                  {96, Text(1, "/world")},
                                  {0, EndOfTrack()}});
  const QByteArray notes = Track({{0, On(60)}, {384, Off(60)}, {0, EndOfTrack()}});
  // Three ways to recognise the same words track as karaoke. The expected index is the position of
  // the words, not of the track that carries the mark.
  struct Case {
    const char* name;
    QByteArray bytes;
    int lyricsTrack;
    bool softKaraoke;
  } cases[] = {
      {"identified by @KMIDI in an earlier track",
       File(1, 96, {Track({{0, Text(1, "@KMIDI KARAOKE FILE")}, {0, EndOfTrack()}}), words, notes}),
       1, true},
      {"a second track named Soft Karaoke",
       File(1, 96,
            {Track({{0, EndOfTrack()}}),
             Track({{0, Text(3, "Soft Karaoke")}, {0, Text(1, "@V0100")}, {0, EndOfTrack()}}),
             words, notes}),
       2, true},
      {"@L and @T in a Words track", File(1, 96, {Track({{0, EndOfTrack()}}), words, notes}), 1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMidiFile3 file;
    ASSERT_TRUE(file.ReadFromBytes(c.bytes, "song.kar"));
    ASSERT_EQ(file.LyricsTrack(), c.lyricsTrack);
    EXPECT_EQ(file.IsSoftKaraoke(), c.softKaraoke);
    // The leading backslash of the first syllable is dropped and the slash becomes a carriage
    // return. The @ lines are not part of the lyrics.
    EXPECT_EQ(file.Lyrics(), QByteArray("Hello \rworld"));
    const auto& syllables = file.SyncLyrics();
    // The name and the two @ texts give no syllables, which leaves three of the six texts.
    ASSERT_EQ(syllables.size(), 3u);
    EXPECT_EQ(syllables[0].Position, 96);
    EXPECT_EQ(syllables[2].Position, 288);
    const auto* track = file.GetTrack(c.lyricsTrack);
    // Event 3 is the first syllable, after the name and two @ texts. The events themselves are
    // rewritten, not just the joined lyrics.
    EXPECT_EQ(track->GetEvent(3)->Msg, QByteArray("Hel"));
    EXPECT_EQ(track->GetEvent(5)->Msg, QByteArray("\rworld"));
    // The keyword text keeps the original strings with their @ lines, backslash and slash, so it
    // has to be gathered before the events are changed.
    EXPECT_EQ(track->TrackKeyword(), QByteArray("@LENGL@THello song\\Hello /world"));
  }

  // Without any mark, texts of a Words track stay texts.
  TMidiFile3 file;
  // The name "Words" alone is not a mark: with no @KMIDI text, no Soft Karaoke track and no @L or
  // @T, the backslash stays in the event.
  const QByteArray plainWords = Track(
      {{0, Text(3, "Words")}, {96, Text(1, "\\Hel")}, {96, Text(1, "lo")}, {0, EndOfTrack()}});
  ASSERT_TRUE(file.ReadFromBytes(File(1, 96, {plainWords, notes}), "plain.mid"));
  EXPECT_EQ(file.LyricsTrack(), -1);
  EXPECT_FALSE(file.IsSoftKaraoke());
  EXPECT_EQ(file.GetTrack(0)->GetEvent(1)->Msg, QByteArray("\\Hel"));
}

// A single track is split on reading: meta events go to track 0 and the events of channel 3 to a
// track of their own.
TEST(PlaybackRead, LyricMetasAndTextsOfAFormat0FileGoToTheMetaTrack) {
  TMidiFile3 file;
  const QByteArray song = File(0, 96,
                               {Track({{0, Text(3, "Tr")},
                                       {0, Text(3, "ack")},
                                       {0, Text(2, "(c)")},
                                       {0, Text(4, "Piano")},
                                       {0, On(60, 3)},
                                       {96, Text(5, "\\La")},
                                       {96, Off(60, 3)},
                                       {0, EndOfTrack()}})});
  ASSERT_TRUE(file.ReadFromBytes(song, "f0.mid"));
  ASSERT_EQ(file.TrackCount(), 2);
  EXPECT_EQ(file.LyricsTrack(), 0);
  EXPECT_EQ(file.Lyrics(), QByteArray("\\La"));  // lyric metas are taken unchanged
  const auto* meta = file.GetTrack(0);
  // Two name events are joined in file order, "Tr" and "ack".
  EXPECT_EQ(meta->TrackName(), QByteArray("Track"));
  EXPECT_EQ(meta->Copyright(), QByteArray("(c)"));
  EXPECT_EQ(meta->Instrument(), QByteArray("Piano"));
  // 0x90 with channel 3 in the low four bits; splitting keeps the channel in the event.
  EXPECT_EQ(file.GetTrack(1)->GetEvent(0)->Event, 0x93);
}

// Damaged files end their track where the data ends, never reading past it.
TEST(PlaybackRead, DamagedFilesEndTheTrackWhereTheDataEnds) {
  const QByteArray header = smf::Header(1, 1, 96);
  // Three of the files give a track length of 0 and still have their events read, so the stored
  // length is not what ends a track. The meta length 8F FF FF FF 7F is five groups of seven bits
  // and comes to 0xFFFFFFFF, a value that would wrap a 32-bit position if it were simply added.
  struct Case {
    const char* name;
    QByteArray bytes;
    int events;  // of the one channel track after the split
    uint32_t playTicks;
  } cases[] = {
      {"note-on without velocity",
       header + "MTrk" + smf::Be(0, 4) + smf::TrackData({{0, On(60)}, {96, Bytes({0x90, 62})}}), 1,
       0},
      {"meta longer than the file",
       header + "MTrk" + smf::Be(0, 4) +
           smf::TrackData({{0, On(60)},
                           {96, Off(60)},
                           {0, Bytes({0xFF, 1, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'})}}),
       2, 96},
      {"system exclusive longer than the file",
       header + "MTrk" + smf::Be(0, 4) +
           smf::TrackData({{0, On(60)}, {96, Off(60)}, {0, Bytes({0xF0, 0x40, 1, 2, 3})}}),
       2, 96},
      {"track length cut off", header + "MTrk" + Bytes({0, 0}), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMidiFile3 file;
    // Damage of this kind is not an error: the read succeeds with the events that were complete.
    // In the first case the note at 96 lacks its velocity and is left out, which leaves one event
    // and a length of 0.
    ASSERT_TRUE(file.ReadFromBytes(c.bytes, "damaged.mid"));
    int events = 0;
    // The sum takes in whichever tracks the split made, so a cut-off meta or system exclusive
    // event kept by mistake would raise it above the expected count.
    for (int i = 0; i < file.TrackCount(); ++i) events += file.GetTrack(i)->EventCount();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(file.PlayTicks(), c.playTicks);
  }
}

// A tempo needs three bytes. The one here has two and is dropped from the track as well, which
// leaves just the end of track in it.
TEST(PlaybackRead, ShortTempoIsIgnoredAndSplitSysExIsKept) {
  TMidiFile3 file;
  const QByteArray song =
      File(1, 96,
           {Track({{0, smf::Meta(0x51, Bytes({0x07, 0xA1}))}, {0, EndOfTrack()}}),
            Track({{0, Bytes({0xF0, 2, 0x43, 0x10})},
                   {10, Bytes({0xF7, 2, 0x4C, 0xF7})},
                   {0, On(60)},
                   {86, Off(60)},
                   {0, EndOfTrack()}})});
  ASSERT_TRUE(file.ReadFromBytes(song, "sysex.mid"));
  EXPECT_EQ(file.GetTrack(0)->EventCount(), 1);
  // The map still has one entry, the default tempo, so time can be converted.
  ASSERT_EQ(file.TempoCount(), 1);
  EXPECT_EQ(file.GetTempo(0)->Tempo, 500000u);
  // Event 0 is the first part, which began with 0xF0. The continuation stays an event of its own,
  // and its message holds the bytes after the length, including the closing 0xF7.
  const auto* continuation = file.GetTrack(1)->GetEvent(1);
  EXPECT_EQ(continuation->Event, 0xF7);
  EXPECT_EQ(continuation->Msg, Bytes({0x4C, 0xF7}));
  // 10 ticks to the continuation and 86 to the note-off make 96, one quarter at the default tempo.
  // The delta of the continuation has to count, or the length would come out short.
  EXPECT_EQ(file.Duration(), 500u);
}

// Needs the stored export and has no built file to fall back on. The eight percussion notes belong
// to that file; the export built for the notation tests has two.
TEST(PlaybackRead, ReadsFilesFromDisk) {
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromFile(QStringLiteral(ZT_TEST_DATA "/playback/zentrillo_export.mid")));
  EXPECT_TRUE(file.Valid());
  EXPECT_EQ(file.TrackCount(), 6);
  EXPECT_EQ(file.GetTrack(5)->TrackName(), QByteArray("Percussion"));
  EXPECT_EQ(file.GetTrack(5)->Notes(), 8);
}

}  // namespace

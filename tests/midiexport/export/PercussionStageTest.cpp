// Stage 5: the drum tracks merged into the channel-10 track, and the whole file it writes.
#include <QTemporaryDir>

#include "tests/midiexport/export/StageFixture.h"

namespace export_test {
namespace {

using std::vector;

// Bass drum (36) on track 5, snare (38) on track 7.
ExportSong DrumSong() {
  // Tracks 5 to 12 share sound 9, which the tests expect as key 36 (hex 24), so tracks 6 and 12
  // meet track 5 on one key. Track 7 gets sound 11, expected as key 38 (hex 26).
  ExportSong s = OneBoxSong();
  for (int t = 5; t <= 12; ++t) s.Song.Settings.drum[t].sound = 9;
  s.Song.Settings.drum[7].sound = 11;
  return s;
}

struct FileExport : Export {
  explicit FileExport(const ExportSong& s) : Export(s) {
    // Members are built before this body runs, so the folder exists by now. It is deleted with
    // this object, so File() must be read while the object lives.
    model.MidiFileName = dir.filePath(QStringLiteral("song.mid"));
  }
  QByteArray File() const { return midiseq_test::ReadAll(model.MidiFileName); }
  QTemporaryDir dir;
};

TEST(PercussionStage, OneHitGivesTheHeadAndOneNoteThatEndsWithTheSong) {
  ExportSong s = DrumSong();
  Hit(s, 5, 1, 1);
  FileExport e(s);
  e.RunTo(5);
  // After the port and the ten-letter name come program, volume, pan, expression, reverb and
  // chorus on channel 10. The controllers after the first leave out the status byte B9, as running
  // status allows. The note-off delta 86 00 is 6 × 128 = 768 ticks.
  const QByteArray track = Hex("00 FF 21 01 00  00 FF 03 0A") + "Percussion" +
                           Hex("00 C9 00  00 B9 07 7E  00 0A 3F  00 0B 7F  00 5B 64  00 5D 00"
                               "00 99 24 7E  86 00 89 24 00") +
                           kEnd;
  EXPECT_EQ(ToHex(e.TrackBytes(5)), ToHex(track));
  EXPECT_TRUE(e.stages.Saved);
  // The tag moves on to 6 whether or not the file could be written; AFailedSaveIsReported expects
  // the same value.
  EXPECT_EQ(e.stages.Tag, 6);
  const QByteArray file = e.File();
  EXPECT_TRUE(file.startsWith(Hex("4D 54 68 64 00 00 00 06 00 01 00 06 00 60")));
  // The drum track is the last chunk of the file; its length, hex 33, is 51 bytes, end event
  // included.
  EXPECT_TRUE(file.endsWith(Hex("4D 54 72 6B 00 00 00 33") + track));
  EXPECT_EQ(e.model.Chunks[5].Title, QByteArray("Percussion"));
  // The tool ends on the conductor track, as after any save.
  EXPECT_EQ(e.model.TrkCh.ItemIndex, 0);
  EXPECT_EQ(e.model.Log.last(), QStringLiteral("[+] Saved."));
}

// A hit ends where its track hits again, the last one at the song's end (768 ticks here).
TEST(PercussionStage, HitsByPositionTrackAndRepeat) {
  // A step is 48 ticks and its off-beat lies 24 later. Deltas hold seven bits per byte: a hit on
  // step 2 starts at 48 (hex 30) and lasts 768 - 48 = 720 = 5 × 128 + 80 ticks, written 85 50.
  // Hits at one time come out in track order, even where the case lists track 7 before track 5.
  const struct {
    const char* name;
    vector<std::tuple<int, int, bool>> hits;  // track, step, off-beat
    const char* notes;
  } cases[] = {
      {"step 2", {{5, 2, false}}, "30 99 24 7E  85 50 89 24 00"},
      {"off-beat of step 1", {{5, 1, true}}, "18 99 24 7E  85 68 89 24 00"},
      {"re-hit",
       {{5, 1, false}, {5, 3, false}},
       "00 99 24 7E  60 89 24 00  00 99 24 7E  85 20 89 24 00"},
      {"tracks 5 and 7 together",
       {{7, 1, false}, {5, 1, false}},
       "00 99 24 7E  00 26 7E  86 00 89 24 00  00 26 00"},
      {"track 12 after an off-beat",
       {{12, 1, false}, {6, 1, true}},
       "00 99 24 7E  18 24 7E  85 68 89 24 00  00 24 00"},
      // Both hits of one key end before either sounds again: no note-off follows a note-on
      // of its own time.
      {"tracks 5 and 6 on one key hit again",
       {{5, 1, false}, {6, 1, false}, {5, 3, false}, {6, 3, false}},
       "00 99 24 7E  00 24 7E  60 89 24 00  00 24 00  00 99 24 7E  00 24 7E"
       "85 20 89 24 00  00 24 00"},
  };
  for (const auto& c : cases) {
    ExportSong s = DrumSong();
    for (const auto& [t, step, off] : c.hits) Hit(s, t, 1, step, off);
    FileExport e(s);
    e.RunTo(5);
    EXPECT_EQ(ToHex(e.NoteBytes(5)), ToHex(Hex(c.notes) + kEnd)) << c.name;
  }
}

TEST(PercussionStage, TimeRunsOnAcrossSlotsAndPasses) {
  ExportSong s = DrumSong();
  s.Song.Settings.tempo = 130;
  Hit(s, 5, 1, 1);
  s.Song.Slot[2].Box = 9;  // passed over without time
  s.Song.Slot[3].Box = 1;
  // Slots 1 and 3 play in two passes, which gives four hits 768 ticks apart. Each ends where the
  // next begins.
  s.Song.Settings.repeat = 2;
  FileExport e(s);
  e.RunTo(5);
  // 32 positions are 32 × 24 ticks at 130 beats per minute too.
  EXPECT_EQ(ToHex(e.NoteBytes(5)), ToHex(Hex("00 99 24 7E  86 00 89 24 00  00 99 24 7E"
                                             "86 00 89 24 00  00 99 24 7E  86 00 89 24 00"
                                             "00 99 24 7E  86 00 89 24 00") +
                                         kEnd));
  // A repeat count below 1 still plays the song once, so slots 1 and 3 give two hits.
  for (int repeat : {-1, 0, 1}) {
    s.Song.Settings.repeat = repeat;
    FileExport once(s);
    once.RunTo(5);
    EXPECT_EQ(once.Keys(5, true).size(), 2u) << repeat;
  }
}

TEST(PercussionStage, HeadClampsChannelTenAndHitsTakeTheirTracksVelocity) {
  ExportSong s = DrumSong();
  // Volume 300 becomes 127 (7F) and pan -1 becomes 0 in the head.
  s.Song.Settings.ch10Volume = 300;
  s.Song.Settings.ch10Pan = -1;
  // Velocity 0 must still be written as a note-on with its later note-off, although MIDI readers
  // take such a note-on for a note-off.
  s.Song.Settings.trackVolume[5] = 0;
  s.Song.Settings.trackVolume[7] = 90;
  Hit(s, 5, 1, 1);
  Hit(s, 7, 1, 2);
  s.Song.Slot[1].Box = 0;  // and no slot: no note at all
  FileExport e(s);
  e.RunTo(5);
  EXPECT_TRUE(e.TrackBytes(5).contains(Hex("00 B9 07 7F  00 0A 00")));
  // Eight head events and the end event remain.
  EXPECT_EQ(e.model.Chunks[5].Data.size(), 9u);
  s.Song.Slot[1].Box = 1;
  FileExport played(s);
  played.RunTo(5);
  EXPECT_EQ(ToHex(played.NoteBytes(5)),
            ToHex(Hex("00 99 24 00  30 26 5A  85 50 89 24 00  00 26 00") + kEnd));
}

TEST(PercussionStage, AFailedSaveIsReported) {
  ExportSong s = DrumSong();
  Export e(s);
  e.model.MidiFileName = QStringLiteral("/nonexistent-folder/song.mid");
  e.RunTo(5);
  EXPECT_FALSE(e.stages.Saved);
  EXPECT_EQ(e.stages.Tag, 6);
  EXPECT_EQ(e.model.Log.last(), QStringLiteral("[-] Save failed."));
}

TEST(WholeExport, SixTracksThatAnotherReaderReads) {
  ExportSong s = DrumSong();
  // A position lasts 60000 / 137.5 / 4 = 109.09 ms. It is rounded to 109 before the tempo is
  // formed, hence 436000 microseconds below and not 436364.
  s.Song.Settings.tempo = 137.5;
  s.Song.Slot[2].Box = 2;
  s.Song.Settings.repeat = 2;
  for (int t = 1; t <= 4; ++t) s.Song.Settings.melodic[t].chord = 1 + t % 2;
  for (int step = 1; step <= 16; step += 3) {
    Note(s, 1, 1, step, uint8_t(60 + step), step % 2);
    Note(s, 2, 2, step, uint8_t(40 + step));
    Note(s, 3, 1, step, uint8_t(10 + step));  // the octave below falls under key 0 at first
    // Reaches the highest MIDI key, 127, at step 7.
    Note(s, 4, 2, step, uint8_t(120 + step % 8));
    // The remainders keep the hits within drum tracks 5 to 12.
    Hit(s, 5 + step % 8, 1, step);
    Hit(s, 5 + step % 4, 2, step, true);
  }
  Rest(s, 1, 1, 3);
  FileExport e(s);
  e.RunTo(5);
  ASSERT_TRUE(e.stages.Saved);
  const QByteArray file = e.File();
  EXPECT_TRUE(file.startsWith(Hex("4D 54 68 64 00 00 00 06 00 01 00 06 00 60")));
  const midiseq_test::ReaderRun mido = midiseq_test::ReadWithMido(e.model.MidiFileName);
  // Skipping here leaves the save and header checks above in force.
  if (!mido.available) GTEST_SKIP() << "python3-mido is missing";
  EXPECT_EQ(mido.exitCode, 0) << mido.output.toStdString();
  EXPECT_TRUE(mido.output.startsWith("type 1 tracks 6 division 96\n")) << mido.output.toStdString();
  // Four positions of 109 ms.
  EXPECT_TRUE(mido.output.contains("tempo=436000")) << mido.output.toStdString();
}

}  // namespace
}  // namespace export_test

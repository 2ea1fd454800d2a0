// Stages 1 to 4: the head of a melodic track and its notes over the slots and passes.
#include "tests/midiexport/export/StageFixture.h"

namespace export_test {
namespace {

using std::vector;

// The stages up to track t of a song.
std::unique_ptr<Export> Exported(const ExportSong& s, int t = 1) {
  auto e = std::make_unique<Export>(s);
  e->RunTo(t);
  return e;
}

TEST(MelodicStage, TrackWithoutNotesHoldsItsHeadOnly) {
  ExportSong s = OneBoxSong();
  auto e = Exported(s, 4);
  const QByteArray head = Hex("00 FF 21 01 00  00 FF 03 16") + "1 Acoustic Grand Piano" +
                          Hex("00 C1 00  00 B1 07 7F  00 0A 3F  00 0B 7F  00 5B 64  00 5D 00");
  EXPECT_EQ(ToHex(e->TrackBytes(1)), ToHex(head + kEnd));
  EXPECT_EQ(e->model.Chunks[1].Title, QByteArray("1 Acoustic Grand Piano"));
  EXPECT_EQ(e->model.Chunks[1].Data.size(), 9u);
  EXPECT_EQ(e->stages.Tag, 5);
  // Every track is written, on its own channel nibble; track 3's name tells it is the chords.
  for (int t = 1; t <= 4; ++t) {
    EXPECT_EQ(e->model.Chunks[size_t(t)].Data[2].Status, 0xC0 | t) << t;
    EXPECT_EQ(e->model.Chunks[size_t(t)].Data[3].Status, 0xB0 | t) << t;
  }
  EXPECT_EQ(e->model.Chunks[3].Title, QByteArray("1 Acoustic Grand Piano chord"));
}

TEST(MelodicStage, HeadTakesProgramAndClampedPan) {
  ExportSong s = OneBoxSong();
  s.Song.Settings.programs[2] = 24;
  s.InstrumentText[2] = QStringLiteral("25 Acoustic Guitar (nylon)");
  s.Song.Settings.pan[2] = 200;
  s.Song.Settings.pan[4] = -3;
  auto e = Exported(s, 4);
  EXPECT_TRUE(e->TrackBytes(2).contains(Hex("00 C2 18  00 B2 07 7F  00 0A 7F")));
  EXPECT_TRUE(e->TrackBytes(4).contains(Hex("00 B4 07 7F  00 0A 00")));
}

TEST(MelodicStage, OneBoxSongNotesLastUntilTheNextOneAndTheSongsEnd) {
  ExportSong s = OneBoxSong();
  Note(s, 1, 1, 1, 60);
  Note(s, 1, 1, 9, 64);
  auto e = Exported(s);
  EXPECT_EQ(ToHex(e->NoteBytes(1)),
            ToHex(Hex("00 91 3C 7E  83 00 81 3C 00  00 91 40 7E  83 00 81 40 00") + kEnd));
}

TEST(MelodicStage, FirstNoteCarriesTheEmptyStepsBeforeIt) {
  ExportSong s = OneBoxSong();
  Note(s, 1, 1, 5, 60);
  auto e = Exported(s);
  EXPECT_TRUE(e->NoteBytes(1).startsWith(Hex("81 40 91 3C 7E")));  // 192 ticks
  EXPECT_EQ(e->NoteDelays(1), (vector<uint64_t>{192, 576}));       // 12 steps: to the end
}

TEST(MelodicStage, ChordsFollowEachCellsKey) {
  ExportSong s = OneBoxSong();
  s.Song.Settings.melodic[1].chord = 2;
  Note(s, 1, 1, 1, 60, 0);
  Note(s, 1, 1, 9, 60, 1);
  auto e = Exported(s);
  EXPECT_EQ(e->Keys(1, true), (vector<int>{60, 64, 67, 70, 60, 63, 67, 70}));
  EXPECT_EQ(e->Keys(1, false), (vector<int>{60, 64, 67, 70, 60, 63, 67, 70}));
  // The chord sounds together and stops with its root.
  EXPECT_EQ(e->NoteDelays(1),
            (vector<uint64_t>{0, 0, 0, 0, 384, 0, 0, 0, 0, 0, 0, 0, 384, 0, 0, 0}));
}

TEST(MelodicStage, TrackThreeAddsTheOctaveBelowInItsOrder) {
  ExportSong s = OneBoxSong();
  s.Song.Settings.melodic[3].chord = 1;
  Note(s, 3, 1, 5, 60);
  Note(s, 3, 1, 9, 62, 0, song::kFuchsia);  // a strummed chord note plays too
  auto e = Exported(s, 3);
  EXPECT_EQ(e->Keys(3, true), (vector<int>{60, 48, 64, 67, 62, 50, 66, 69}));
  EXPECT_EQ(e->Keys(3, false), (vector<int>{60, 48, 64, 67, 62, 50, 66, 69}));
  // Only the root carries the start delay; the next chord's note-offs come first.
  EXPECT_TRUE(
      e->NoteBytes(3).startsWith(Hex("81 40 93 3C 7E  00 30 7E  00 40 7E  00 43 7E  "
                                     "81 40 83 3C 00  00 30 00  00 40 00  00 43 00  00 93 3E 7E")));
}

TEST(MelodicStage, PassesRepeatTheSlotsAndANoteSoundsAcrossThePassEnd) {
  ExportSong s = OneBoxSong();
  Note(s, 1, 1, 9, 60);
  s.Song.Settings.repeat = 2;
  EXPECT_EQ(Exported(s)->NoteDelays(1), (vector<uint64_t>{384, 768, 0, 384}));
  for (int repeat : {-1, 0, 1}) {
    s.Song.Settings.repeat = repeat;
    EXPECT_EQ(Exported(s)->NoteDelays(1), (vector<uint64_t>{384, 384})) << repeat;
  }
}

TEST(MelodicStage, SlotsOutsideTheBoxesAddNoStepsAndAnEmptySlotEndsTheSong) {
  ExportSong s = OneBoxSong();
  Note(s, 1, 1, 1, 60);
  Note(s, 1, 2, 1, 62);
  s.Song.Slot[2].Box = 9;
  s.Song.Slot[3].Box = 2;
  s.Song.Slot[5].Box = 1;  // after the empty slot 4: never played
  EXPECT_EQ(Exported(s)->NoteDelays(1), (vector<uint64_t>{0, 768, 0, 768}));
  // An empty slot 3: the song ends after slot 2, which plays nothing.
  s.Song.Slot[3].Box = 0;
  ExportSong first = OneBoxSong();
  Note(first, 1, 1, 1, 60);
  EXPECT_EQ(Exported(s)->NoteDelays(1), Exported(first)->NoteDelays(1));
}

TEST(MelodicStage, ARestEndsTheNoteAndTheNextNoteCarriesTheSilence) {
  ExportSong s = OneBoxSong();
  Note(s, 1, 1, 1, 60);
  Rest(s, 1, 1, 5);
  Note(s, 1, 1, 9, 64);
  Rest(s, 1, 1, 12);
  auto e = Exported(s);
  EXPECT_EQ(ToHex(e->NoteBytes(1)),
            ToHex(Hex("00 91 3C 7E  81 40 81 3C 00  81 40 91 40 7E  81 10 81 40 00") + kEnd));
}

TEST(MelodicStage, PendingCellsAndFuchsiaOffTrackThreeAreNoNotes) {
  ExportSong s = OneBoxSong();
  Note(s, 1, 1, 1, 60, 0, song::kYellow);
  Note(s, 2, 1, 1, 60, 0, song::kFuchsia);
  auto e = Exported(s, 2);
  EXPECT_EQ(e->model.Chunks[1].Data.size(), 9u);
  EXPECT_EQ(e->model.Chunks[2].Data.size(), 9u);
}

TEST(MelodicStage, MutedTrackWritesVelocityZero) {
  ExportSong s = OneBoxSong();
  s.Silenced[1] = true;
  Note(s, 1, 1, 1, 60);
  EXPECT_TRUE(Exported(s)->NoteBytes(1).startsWith(Hex("00 91 3C 00")));
}

TEST(MelodicStage, KeysOutsideTheRangeAreLeftOutAndTheirTimeKept) {
  ExportSong s = OneBoxSong();
  s.Song.Settings.melodic[1].chord = 1;
  Note(s, 1, 1, 1, 122);  // fifth 129 left out
  Note(s, 1, 1, 5, 128);  // every note of the chord above 127
  Note(s, 1, 1, 9, 60);
  auto e = Exported(s);
  EXPECT_EQ(e->Keys(1, true), (vector<int>{122, 126, 60, 64, 67}));
  EXPECT_EQ(e->Keys(1, false), (vector<int>{122, 126, 60, 64, 67}));
  // The left-out chord's 192 ticks of sound pass to the next note-on.
  EXPECT_EQ(e->NoteDelays(1), (vector<uint64_t>{0, 0, 192, 0, 192, 0, 0, 384, 0, 0}));
  for (const midiseq::Command& c : e->model.Chunks[1].Data) {
    EXPECT_LE(c.BParm1, 127);
    EXPECT_LE(c.BParm2, 127);
  }
}

TEST(MelodicStage, ANoteCellPastTheMidiNotesIsWrittenAsARest) {
  // Track 3's chord would also have its octave below inside the MIDI notes.
  ExportSong rest = OneBoxSong();
  rest.Song.Settings.melodic[3].chord = 1;
  Note(rest, 3, 1, 1, 60);
  Rest(rest, 3, 1, 9);
  auto e = Exported(rest, 3);
  const QByteArray want = e->TrackBytes(3);
  EXPECT_EQ(e->NoteDelays(3).size(), 8u);  // one chord of four notes
  EXPECT_TRUE(midiseq::IsEndOfTrack(e->model.Chunks[3].Data.back()));
  for (const int32_t note : {128, 130, 300, -5}) {
    ExportSong s = rest;
    Note(s, 3, 1, 9, note);
    EXPECT_EQ(ToHex(Exported(s, 3)->TrackBytes(3)), ToHex(want)) << note;
  }
}

}  // namespace
}  // namespace export_test

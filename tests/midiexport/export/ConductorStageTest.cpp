// Stage 0: New, the conductor track's six events and the tempo the later stages count with.
#include "tests/midiexport/export/StageFixture.h"

namespace export_test {
namespace {

// The sequencer's interval of each tempo the cases use, as the tempo box gives it.
uint16_t IntervalAt(double bpm) {
  const struct {
    double bpm;
    uint16_t interval;
  } intervals[] = {{40, 375},  {100, 150},   {110, 136}, {120, 125},
                   {130, 115}, {137.5, 109}, {220, 68}};
  for (const auto& i : intervals)
    if (i.bpm == bpm) return i.interval;
  ADD_FAILURE() << "no interval for " << bpm;
  return 0;
}

ExportSong BlankSong(double bpm) {
  ExportSong s;
  s.Copyright = QStringLiteral("Zentrillo");
  s.Song.Settings.tempo = bpm;
  return s;
}

TEST(ConductorStage, BlankSongAt130GivesTheSixtyByteTrack) {
  Export e(BlankSong(130));
  e.stages.EditTrack0();
  const QByteArray golden = Hex("00 FF 21 01 00  00 FF 03 0D") + "Untitled song" +
                            Hex("00 FF 02 09") + "Zentrillo" +
                            Hex("00 FF 58 04 04 02 18 08  00 FF 59 02 00 00"
                                "00 FF 51 03 07 04 E0  00 FF 2F 00");
  EXPECT_EQ(ToHex(e.TrackBytes(0)), ToHex(golden));
  EXPECT_EQ(e.TrackBytes(0).size(), 60);
  EXPECT_EQ(e.stages.Tag, 1);
  EXPECT_EQ(e.model.DeltaTick, 460000);
  EXPECT_EQ(e.model.Chunks.size(), 1u);
  EXPECT_TRUE(e.model.TrackName.isEmpty());
  EXPECT_FALSE(e.model.Exporting);
  // New has run: its log, its variables and a refreshed list on the end of track.
  EXPECT_EQ(e.model.Log.first(), QStringLiteral("[*] New sequence created."));
  uint32_t tempo = 0;
  EXPECT_TRUE(e.model.SongVars.GetVar(QStringLiteral("InitTempo"), tempo));
  EXPECT_EQ(tempo, 500000u);
  EXPECT_EQ(e.model.Events.RowCount(), 8);
  EXPECT_EQ(e.model.Events.Row, 7);
  EXPECT_EQ(e.model.StatusBarLbl2, QStringLiteral("Total events: 7"));
}

// A quarter note is four ticks of the sequencer, whose interval is in whole milliseconds: the
// file plays as fast as the grid, not at the tempo box's exact value.
TEST(ConductorStage, TempoIsFourSequencerIntervals) {
  const struct {
    double bpm;
    const char* bytes;
  } cases[] = {{130, "07 04 E0"},    // 460000, not 461538
               {120, "07 A1 20"},    // 500000
               {137.5, "06 A7 20"},  // 436000, not 436364
               {40, "16 E3 60"},     // 1500000
               {220, "04 26 80"}};   // 272000, not 272727
  for (const auto& c : cases) {
    Export e(BlankSong(c.bpm));
    e.stages.EditTrack0();
    EXPECT_TRUE(e.TrackBytes(0).contains(Hex("FF 51 03") + Hex(c.bytes))) << c.bpm;
    EXPECT_EQ(e.stages.Song().Interval(), IntervalAt(c.bpm)) << c.bpm;
    EXPECT_EQ(e.model.DeltaTick, 4000 * e.stages.Song().Interval()) << c.bpm;
  }
}

TEST(ConductorStage, TimeSignatureByTheComboItem) {
  const char* bytes[] = {"02 02 18 08", "03 02 18 08", "04 02 18 08", "02 01 18 08",
                         "03 01 18 08", "04 01 18 08", "03 03 18 08"};
  for (int i = 0; i < 7; ++i) {
    ExportSong s = BlankSong(130);
    s.TimeSignIndex = i;
    Export e(s);
    e.stages.EditTrack0();
    EXPECT_TRUE(e.TrackBytes(0).contains(Hex("FF 58 04") + Hex(bytes[i]))) << i;
  }
}

TEST(ConductorStage, KeySignatureIsMajorOnlyForTheMajorItem) {
  const struct {
    int key;
    const char* bytes;
  } cases[] = {{0, "00 00"}, {1, "00 01"}, {-1, "00 01"}};
  for (const auto& c : cases) {
    ExportSong s = BlankSong(130);
    s.Song.Settings.melodic[1].key = c.key;
    Export e(s);
    e.stages.EditTrack0();
    EXPECT_TRUE(e.TrackBytes(0).contains(Hex("FF 59 02") + Hex(c.bytes))) << c.key;
  }
}

TEST(ConductorStage, SongNameAndCopyrightTexts) {
  EXPECT_EQ(midiexport::SongNameOf(QString()), QStringLiteral("Untitled song"));
  EXPECT_EQ(midiexport::SongNameOf(QStringLiteral("/home/u/Music/My tune.ztl")),
            QStringLiteral("My tune"));
  EXPECT_EQ(midiexport::SongNameOf(QStringLiteral("/a/b.c/song.v2.ztl")),
            QStringLiteral("song.v2"));
  ExportSong s = BlankSong(130);
  s.SongName = QStringLiteral("Café");
  s.Copyright.clear();
  Export e(s);
  e.stages.EditTrack0();
  // Windows-1252 bytes; an empty copyright is an empty text event.
  EXPECT_TRUE(e.TrackBytes(0).contains(Hex("FF 03 04 43 61 66 E9")));
  EXPECT_TRUE(e.TrackBytes(0).contains(Hex("00 FF 02 00 00 FF 58")));
}

TEST(ConductorStage, AnotherExportStartsAFreshSequence) {
  Export e(OneBoxSong());
  e.RunTo(4);
  ASSERT_EQ(e.model.Chunks.size(), 5u);
  ExportStages again(e.model, BlankSong(130));
  again.EditTrack0();
  EXPECT_EQ(e.model.Chunks.size(), 1u);
  EXPECT_EQ(again.Tag, 1);
}

}  // namespace
}  // namespace export_test

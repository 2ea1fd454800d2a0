// Stage 0: New, the conductor track's six events and the tempo the later stages count with.
#include "tests/midiexport/export/StageFixture.h"

#include "midiexport/export/StepTicks.h"

namespace export_test {
namespace {

ExportSong BlankSong(double bpm) {
  ExportSong s;
  s.Copyright = QStringLiteral("Zentrillo");
  s.Bpm = bpm;
  return s;
}

TEST(ConductorStage, BlankSongAt130GivesTheSixtyByteTrack) {
  Export e(BlankSong(130));
  e.stages.EditTrack0();
  const QByteArray golden = Hex("00 FF 21 01 00  00 FF 03 0D") + "Untitled song" +
                            Hex("00 FF 02 09") + "Zentrillo" +
                            Hex("00 FF 58 04 04 02 18 08  00 FF 59 02 00 00"
                                "00 FF 51 03 07 0A E2  00 FF 2F 00");
  EXPECT_EQ(ToHex(e.TrackBytes(0)), ToHex(golden));
  EXPECT_EQ(e.TrackBytes(0).size(), 60);
  EXPECT_EQ(e.stages.Tag, 1);
  EXPECT_EQ(e.model.DeltaTick, 461538);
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

TEST(ConductorStage, TempoIsSixtyMillionOverTheBeatsRounded) {
  const struct {
    double bpm;
    const char* bytes;
  } cases[] = {{130, "07 0A E2"},
               {120, "07 A1 20"},
               {137.5, "06 A8 8C"},
               {40, "16 E3 60"},
               {220, "04 29 57"}};
  for (const auto& c : cases) {
    Export e(BlankSong(c.bpm));
    e.stages.EditTrack0();
    EXPECT_TRUE(e.TrackBytes(0).contains(Hex("FF 51 03") + Hex(c.bytes))) << c.bpm;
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
    s.Key1Index = c.key;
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

TEST(StepTicks, SpansAreRoundedOnceFromTheirCount) {
  const struct {
    int64_t deltaTick;
    uint16_t interval;
    int64_t n;
    int64_t steps;
  } steps[] = {{461538, 115, 1, 48},   {461538, 115, 4, 193}, {461538, 115, 8, 385},
               {461538, 115, 16, 771}, {500000, 125, 1, 48},  {500000, 125, 9, 432}};
  for (const auto& c : steps)
    EXPECT_EQ(midiexport::StepSpan(c.deltaTick, c.interval, c.n), c.steps) << c.n;
  const struct {
    int64_t deltaTick;
    uint16_t interval;
    int64_t n;
    int64_t ticks;
  } positions[] = {{461538, 115, 1, 24},    {461538, 115, 2, 48},   {461538, 115, 4, 96},
                   {461538, 115, 8, 193},   {461538, 115, 16, 385}, {461538, 115, 32, 771},
                   {1250000, 312, 32, 769}, {750000, 188, 32, 766}, {500000, 125, 32, 768}};
  for (const auto& c : positions)
    EXPECT_EQ(midiexport::PositionSpan(c.deltaTick, c.interval, c.n), c.ticks) << c.n;
  EXPECT_EQ(midiexport::StepSpan(500000, 0, 4), 0);
}

}  // namespace
}  // namespace export_test

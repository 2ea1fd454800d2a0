// The instruments dialog's tables without widgets: the list items, what a fill marks to be
// sent, values out of range, and the shared-channel warnings.
#include <gtest/gtest.h>

#include "tests/viewer/instruments/InstrumentOptions.h"
#include "viewer/instruments/InstrumentTables.h"

namespace {

using namespace clefwarden::instruments;
using instruments_test::Options;

TEST(InstrumentTablesTest, ItemsMarkTheFilesOwnInstrument) {
  const QStringList melodic = InstrumentItems({2, false, 40});
  ASSERT_EQ(melodic.size(), 128);
  EXPECT_EQ(melodic[0], "Acoustic Grand Piano");
  EXPECT_EQ(melodic[40], "Violin (Default)");
  EXPECT_EQ(melodic[127], "Gunshot");
  EXPECT_EQ(melodic.filter("(Default)").size(), 1);
  EXPECT_EQ(InstrumentItems({9, true, kPercussion}), QStringList{"Percussion (Default)"});
}

TEST(InstrumentTablesTest, AFillMarksWhatTheDeviceDoesNotHaveYet) {
  TInstrumentTables tables;
  tables.Setup(Options({{0, 5}, {9, 0}}));
  EXPECT_TRUE(tables.TrackInstruments[0].Changed);
  EXPECT_TRUE(tables.TrackInstruments[1].Changed);
  EXPECT_EQ(tables.TrackInstruments[1].Instrument, kPercussion);
  EXPECT_EQ(tables.TrackInstruments[1].Channel, 9);

  // Track 1 keeps its instrument on another channel: that channel still needs it.
  tables.Setup(Options({{3, 5}, {9, 0}}));
  EXPECT_TRUE(tables.TrackInstruments[0].Changed);
  EXPECT_FALSE(tables.TrackInstruments[1].Changed);
  tables.Setup(Options({{3, 5}, {9, 0}}));
  EXPECT_FALSE(tables.TrackInstruments[0].Changed);
}

TEST(InstrumentTablesTest, ValuesOutOfRangeStayInsideTheTables) {
  TInstrumentTables tables;
  clefwarden::TMidiOptions options = Options({{20, -5}, {-1, 300}, {4, 7}});
  options.instruments.pop_back();  // fewer entries than tracks
  const std::vector<TInstrumentRow> rows = tables.Setup(options);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Channel, 15);
  EXPECT_EQ(rows[0].Instrument, 0);
  EXPECT_EQ(rows[1].Channel, 0);
  EXPECT_EQ(rows[1].Instrument, kPercussion);
  EXPECT_EQ(rows[2].Instrument, 0);
  EXPECT_EQ(tables.ChannelUsage[15].tracks, std::vector<int32_t>{1});
}

TEST(InstrumentTablesTest, MoreThan32TracksGiveRowsForTheFirst32) {
  TInstrumentTables tables;
  std::vector<instruments_test::Track> tracks(40, {1, 0});
  tables.Setup(Options(tracks));
  EXPECT_EQ(tables.VisibleTracks, 32);
  EXPECT_EQ(tables.UsedRecords().size(), 32);
  EXPECT_EQ(tables.ChannelUsage[1].numtracks, 32);
}

TEST(InstrumentTablesTest, EachSharedChannelGivesOneWarningInChannelOrder) {
  TInstrumentTables tables;
  tables.Setup(Options({{4, 0}, {2, 0}, {4, 1}, {2, 3}, {4, 2}, {0, 0}}));
  EXPECT_EQ(tables.SharedChannelWarnings(),
            (QStringList{"Channel 3 is used by multiple tracks (2, 4).\nInstrument change for "
                         "this channel affects all these tracks.",
                         "Channel 5 is used by multiple tracks (1, 3, 5).\nInstrument change "
                         "for this channel affects all these tracks."}));
  EXPECT_EQ(tables.SharedChannelWarnings(), QStringList{}) << "the usage is emptied";
}

}  // namespace

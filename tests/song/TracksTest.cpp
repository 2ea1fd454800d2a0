// The song's channels: the pan and the modulation of each of its five channels live where the
// project file keeps them.
#include <gtest/gtest.h>

#include "song/Tracks.h"

namespace {

TEST(SongChannels, EachChannelsPanAndModulationIsItsOwn) {
  for (const int channel : {1, 2, 3, 4, 10}) {
    song::TSettings s;
    s.ChannelPan(channel) = 100;
    s.ChannelModulation(channel) = 9000;
    const song::TSettings& read = s;
    EXPECT_EQ(read.ChannelPan(channel), 100) << channel;
    EXPECT_EQ(read.ChannelModulation(channel), 9000) << channel;
    // No other channel moved.
    for (const int other : {1, 2, 3, 4, 10}) {
      if (other == channel) continue;
      EXPECT_EQ(read.ChannelPan(other), 63) << channel << " " << other;
      EXPECT_EQ(read.ChannelModulation(other), 0) << channel << " " << other;
    }
    if (channel == 10) {
      EXPECT_EQ(s.ch10Pan, 100);
      EXPECT_EQ(s.ch10Modulation, 9000);
    } else {
      EXPECT_EQ(s.pan[channel], 100);
      EXPECT_EQ(s.modulation[channel], 9000);
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "song/Tempo.h"

namespace {

TEST(Tempo, StepAndChordIntervalsFollowTheTempoTable) {
  const struct {
    double bpm;
    uint16_t step;
    uint16_t chord;
  } table[] = {
      {40, 375, 62},     // slowest; 62.5 rounds to the even neighbour too
      {48, 312, 52},     // 312.5 in single precision rounds to the even neighbour
      {120, 125, 21},    // 20.83
      {130, 115, 19},    // default: 115.38
      {130.5, 115, 19},  // a half step of the spin box: 114.94
      {137.5, 109, 18},  // 109.09
      {220, 68, 11},     // fastest: 68.18
  };
  for (const auto& row : table) {
    EXPECT_EQ(song::StepInterval(row.bpm), row.step) << row.bpm;
    EXPECT_EQ(song::ChordInterval(row.step), row.chord) << row.bpm;
  }
}

}  // namespace

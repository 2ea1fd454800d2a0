// The graphic equalizer, measured on offline renders of tones through it.
#include <gtest/gtest.h>

#include "platform/audio/GraphicEqualizer.h"
#include "tests/audio/AudioTestSupport.h"

namespace platform::audio {
namespace {

using audio_test::LevelDb;
using audio_test::ToneSource;

// Gain in dB of a tone through the equalizer once the filters have settled.
double GainDb(GraphicEqualizer& eq, double hz) {
  ToneSource tone(hz, 0.5);
  eq.SetInput(&tone);
  // Samples are interleaved stereo, so a block of 512 frames takes 1024 floats.
  std::vector<float> block(2 * 512), tail;
  for (int i = 0; i < 40; ++i) eq.Pull(block.data(), 512);  // settle, also at 31 Hz
  for (int i = 0; i < 32; ++i) {
    eq.Pull(block.data(), 512);
    tail.insert(tail.end(), block.begin(), block.end());
  }
  std::vector<float> ref;
  ToneSource again(hz, 0.5);
  // The reference skips the same 40 blocks (20480 frames) and keeps the same next 32, so both
  // windows hold the same stretch of the tone and effects of the window cancel in the difference.
  for (int i = 0; i < 72; ++i) {
    again.Pull(block.data(), 512);
    if (i >= 40) ref.insert(ref.end(), block.begin(), block.end());
  }
  // The equalizer outlives the local tone, so it must let go of the pointer before this function
  // returns.
  eq.SetInput(nullptr);
  return LevelDb(tail, 2, 0, hz, kChainRate) - LevelDb(ref, 2, 0, hz, kChainRate);
}

TEST(GraphicEqualizerTest, NeutralBandsLeaveEveryFrequencyAlone) {
  GraphicEqualizer eq;
  for (double hz : {40.0, 100.0, 440.0, 1000.0, 3000.0, 12000.0, 18000.0})
    EXPECT_NEAR(GainDb(eq, hz), 0.0, 0.05) << hz;
}

TEST(GraphicEqualizerTest, BandGainActsOnItsOwnOctave) {
  struct Case {
    int band;
    double gain, hz, lowDb, highDb;
  };
  // Gains are linear factors: 4.0 is 20*log10(4) = 12.04 dB and 0.5 is -6.02 dB. A gain of 0 is
  // still expected to leave a finite dip at the centre, not full silence.
  const Case cases[] = {
      {5, 0.0, 1000, -22, -15},   // taken out at its centre
      {5, 0.0, 4000, -0.5, 0.5},  // two octaves away: untouched
      {5, 0.0, 2000, -1, 0},      // the neighbour's centre: nearly untouched
      {5, 4.0, 1000, 10, 12.5},  {5, 0.5, 1000, -6, -4},    {0, 0.0, 31.25, -28, -15},
      {9, 4.0, 16000, 10, 12.5}, {9, 0.0, 1000, -0.1, 0.1},
  };
  for (const Case& c : cases) {
    // A fresh equalizer per case keeps gains and filter state from carrying over.
    GraphicEqualizer eq;
    eq.SetBandGain(c.band, c.gain);
    const double db = GainDb(eq, c.hz);
    EXPECT_GE(db, c.lowDb) << "band " << c.band << " gain " << c.gain << " at " << c.hz;
    EXPECT_LE(db, c.highDb) << "band " << c.band << " gain " << c.gain << " at " << c.hz;
  }
}

TEST(GraphicEqualizerTest, GainsReadBackExactlyAndStayInRange) {
  GraphicEqualizer eq;
  for (int band = 0; band < GraphicEqualizer::kBands; ++band) {
    eq.SetBandGain(band, (40 - 3 * band) * 0.1);
    EXPECT_EQ(eq.BandGain(band), (40 - 3 * band) * 0.1);
  }
  // Gains are clamped to 0..4 on setting.
  eq.SetBandGain(2, 7.0);
  EXPECT_EQ(eq.BandGain(2), 4.0);
  eq.SetBandGain(3, -1.0);
  EXPECT_EQ(eq.BandGain(3), 0.0);
  // Index 10 is one past the last band: the set has no effect and the read gives 0.
  eq.SetBandGain(10, 2.0);
  EXPECT_EQ(eq.BandGain(10), 0.0);
  // Centres are an octave apart: 31.25 * 2^9 = 16000.
  EXPECT_EQ(GraphicEqualizer::CentreFrequency(0), 31.25);
  EXPECT_EQ(GraphicEqualizer::CentreFrequency(9), 16000.0);
}

}  // namespace
}  // namespace platform::audio

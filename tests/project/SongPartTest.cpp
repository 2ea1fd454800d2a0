// The song's part of a project file: a song's settings, written into a project and read back,
// stand on their own lines and come back whole, leaving every other line as a blank project's.
#include <gtest/gtest.h>

#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"
#include "song/Song.h"
#include "tests/project/FormatSupport.h"

namespace {

using namespace project_test;
using project::ProjectValue;
namespace line = project::line;

// Every setting of the song apart from a new song's and from its neighbours.
song::Song SetSong() {
  song::Song s;
  song::TSettings& set = s.Settings;
  set.tempo = 97.5;
  set.repeat = 4;
  set.delay = 6;
  for (int t = 1; t <= 4; ++t) {
    set.melodic[t] = {t == 1, t == 2, 40 + t, t % 2, t % 3, 20 + t, 5 + t};
    set.trackVelocity[t] = static_cast<uint8_t>(90 + t);
    set.pan[t] = static_cast<int16_t>(30 + t);
    set.modulation[t] = static_cast<int16_t>(500 + t);
  }
  for (int t = 5; t <= 12; ++t) set.drum[t] = {t == 6, t == 7, t + 1, 1 + t % 5, -t};
  for (int c = 1; c <= 16; ++c) set.programs[c] = static_cast<uint8_t>(3 * c);
  for (int t = 1; t <= 12; ++t) set.trackVolume[t] = 100 + t;
  set.ch10Volume = 77;
  set.ch10Pan = 12;
  set.ch10Modulation = 900;
  return s;
}

TEST(ProjectSongPart, ASongsSettingsStandOnTheirLinesAndComeBackWhole) {
  const song::Song s = SetSong();
  ProjectValue v;
  v.Song.Settings = s.Settings;
  const QByteArray bytes = project::WriteProjectBytes(v);

  const QStringList lines = CrLfLines(bytes);
  ASSERT_EQ(lines.size(), project::kLineCount);
  const struct {
    int line;
    const char* text;
  } expected[] = {
      {line::kTempo, "97.5"},
      {line::kRepeat, "4"},
      {line::kDelay, "6"},
      {line::Program(16), "48"},
      {line::Volume(2), "92"},
      {line::Volume(10), "77"},
      {line::Pan(4), "34"},
      {line::Pan(10), "12"},
      {line::Modulation(1), "501"},
      {line::Modulation(10), "900"},
      {line::TrackVolume(12), "112"},
      {line::MelodicBlock(2) + line::kMute, "1"},
      {line::MelodicBlock(3) + line::kRoot, "43"},
      {line::MelodicBlock(3) + line::kKey, "1"},
      {line::MelodicBlock(2) + line::kChord, "2"},
      {line::MelodicBlock(4) + line::kDensity, "24"},
      {line::MelodicBlock(4) + line::kWidth, "9"},
      {line::DrumBlock(7) + line::kMute, "1"},
      {line::DrumBlock(9) + line::kDrumSound, "10"},
      {line::DrumBlock(12) + line::kSequence, "3"},
      {line::DrumBlock(12) + line::kDrumDensity, "-12"},
  };
  for (const auto& e : expected) EXPECT_EQ(lines.at(e.line), e.text) << "line " << e.line;

  const project::ReadResult r = project::ReadProjectBytes(bytes);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // The file has no density of tracks 2 and 3 and no width of track 2: theirs read as a new
  // song's.
  song::TSettings want = s.Settings;
  want.melodic[2].density = want.melodic[3].density = song::MelodicTrack{}.density;
  want.melodic[2].width = song::MelodicTrack{}.width;
  EXPECT_TRUE(r.value.Song.Settings == want);
  // Nothing else of the project moved.
  ProjectValue rest = r.value;
  rest.Song.Settings = song::TSettings();
  EXPECT_TRUE(rest == ProjectValue());
}

}  // namespace

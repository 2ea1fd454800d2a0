// Solo and mute: what each sequence of clicks leaves of the track levels and mixer gains.
#include <QHash>

#include "platform/audio/Mixer.h"
#include "tests/transport/TransportFixture.h"

namespace {

struct Click {
  char kind;  // 'S' solo, 'M' mute
  int item;   // 0 the audio file, 1 to 12 a track
};

class SoloMute : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    f->LoadUndoProj = false;
    for (ui::TSpeedButton* b : Buttons('S')) b->ImageIndex = 10;
    for (ui::TSpeedButton* b : Buttons('M')) b->ImageIndex = 11;
    for (int t = 1; t <= 12; ++t)
      f->Song.Settings.TrackSolo(t) = f->Song.Settings.TrackMute(t) = false;
    f->TrackBarAVol->SetValue(2000);
    for (int t = 1; t <= 12; ++t) f->TrackBarVol[t]->SetValue(10 * t);
    f->RunVolumeHandlers();
    f->TimerChanging->SetEnabled(false);
  }
  std::vector<ui::TSpeedButton*> Buttons(char kind) {
    std::vector<ui::TSpeedButton*> v{kind == 'S' ? f->SpBtnSoloA : f->SpBtnMuteA};
    for (int t = 1; t <= 12; ++t) v.push_back(kind == 'S' ? f->SpBtnSolo[t] : f->SpBtnMute[t]);
    return v;
  }
  void Run(const std::vector<Click>& clicks) {
    for (const Click& c : clicks) Buttons(c.kind)[c.item]->Click();
  }
  std::vector<int> Levels() const {
    std::vector<int> v;
    for (int t = 1; t <= 12; ++t) v.push_back(f->TrVol[t]);
    return v;
  }
  // Every track at its slider (10 t) except those listed as silent.
  static std::vector<int> AllBut(std::initializer_list<int> silent) {
    std::vector<int> v;
    for (int t = 1; t <= 12; ++t)
      v.push_back(std::find(silent.begin(), silent.end(), t) == silent.end() ? 10 * t : 0);
    return v;
  }
  static std::vector<int> Only(int track) {
    std::vector<int> v(12, 0);
    v[track - 1] = 10 * track;
    return v;
  }
  // The images of the solo and mute buttons that are on, as "S3", "M5", "SA".
  QStringList On() {
    QStringList on;
    for (char kind : {'S', 'M'}) {
      const int image = kind == 'S' ? 9 : 12;
      const auto buttons = Buttons(kind);
      for (int i = 0; i <= 12; ++i)
        if (buttons[i]->ImageIndex == image)
          on << QStringLiteral("%1%2").arg(kind).arg(i == 0 ? QStringLiteral("A")
                                                            : QString::number(i));
    }
    return on;
  }
};

TEST_F(SoloMute, ClicksLeaveTheLevelsAndGainsOfTheTable) {
  struct Case {
    const char* name;
    std::vector<Click> clicks;
    std::vector<int> levels;
    double audio, wave9, wave10;
    QStringList on;
  } cases[] = {
      {"solo 3 while 5 is muted", {{'M', 5}, {'S', 3}}, Only(3), 0, 0, 0, {"S3", "M5"}},
      {"solo 3 off again", {{'M', 5}, {'S', 3}, {'S', 3}}, AllBut({5}), 0.8, 0.9, 1.0, {"M5"}},
      {"solo the audio file",
       {{'S', 0}},
       AllBut({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
       0.8,
       0,
       0,
       {"SA"}},
      {"one solo at a time", {{'S', 2}, {'S', 7}}, Only(7), 0, 0, 0, {"S7"}},
      {"a track solo ends the audio file's", {{'S', 0}, {'S', 1}}, Only(1), 0, 0, 0, {"S1"}},
      {"mute a soloed track", {{'S', 4}, {'M', 4}}, AllBut({4}), 0.8, 0.9, 1.0, {"M4"}},
      {"solo a muted track", {{'M', 6}, {'S', 6}}, Only(6), 0, 0, 0, {"S6"}},
      {"solo a sample track", {{'S', 9}}, Only(9), 0, 0.9, 0, {"S9"}},
      {"mute a sample track", {{'M', 10}}, AllBut({10}), 0.8, 0.9, 0, {"M10"}},
      {"mute the audio file", {{'M', 0}}, AllBut({}), 0, 0.9, 1.0, {"MA"}},
      {"unmute the audio file", {{'M', 0}, {'M', 0}}, AllBut({}), 0.8, 0.9, 1.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Run(c.clicks);
    EXPECT_EQ(Levels(), c.levels);
    EXPECT_DOUBLE_EQ(f->ALAudioMixer->Coefficient(0), c.audio);
    EXPECT_DOUBLE_EQ(f->ALAudioMixer->Coefficient(1), c.audio);
    EXPECT_DOUBLE_EQ(f->ALAudioMixer9->Coefficient(0), c.wave9);
    EXPECT_DOUBLE_EQ(f->ALAudioMixer10->Coefficient(0), c.wave10);
    EXPECT_EQ(On(), c.on);
    // The buttons show the song's solo and mute; the song keeps the melodic tracks' levels.
    for (int t = 1; t <= 12; ++t) {
      EXPECT_EQ(f->Song.Settings.TrackSolo(t), f->SpBtnSolo[t]->ImageIndex == 9) << t;
      EXPECT_EQ(f->Song.Settings.TrackMute(t), f->SpBtnMute[t]->ImageIndex == 12) << t;
    }
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(f->Song.Settings.trackVelocity[t], c.levels[t - 1]) << t;
    // The un-solo of a mute click runs the slider rule, which leaves the level at 0 too.
    EXPECT_DOUBLE_EQ(f->AVol, c.audio);
    // Every click ends with the undo trigger.
    EXPECT_TRUE(f->WriteUndoProj);
    EXPECT_TRUE(f->TimerChanging->Enabled());
    EXPECT_EQ(f->TimerChanging->Tag, 0);
  }
}

TEST_F(SoloMute, ASoloedTrackSoundsAtItsRoundedSlider) {
  struct Case {
    int track;
    double slider;
    int level;
    double gain;  // of a sample track's mixer
  } cases[] = {{2, 62.5, 62, 0}, {2, 63.5, 64, 0}, {10, 126, 126, 1.0}, {9, 62.5, 62, 0.62}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    SetUp();
    f->TrackBarVol[c.track]->SetValue(c.slider);
    Run({{'S', c.track}});
    EXPECT_EQ(f->TrVol[c.track], c.level);
    if (c.track == 9 || c.track == 10) {
      const auto* mixer = c.track == 9 ? f->ALAudioMixer9 : f->ALAudioMixer10;
      EXPECT_DOUBLE_EQ(mixer->Coefficient(0), c.gain);
    }
    Run({{'S', c.track}});
    EXPECT_EQ(f->TrVol[c.track], c.level);  // the slider rule rounds the same way
  }
}

TEST_F(SoloMute, WhileAnUndoSnapshotLoadsTheClickStartsNoSnapshot) {
  f->LoadUndoProj = true;
  Run({{'M', 3}});
  EXPECT_TRUE(f->WriteUndoProj);
  EXPECT_FALSE(f->TimerChanging->Enabled());
  EXPECT_EQ(f->TrVol[3], 0);
  f->LoadUndoProj = false;
}

}  // namespace

// The volume each melodic channel has on the device after the user's clicks and opened
// projects, judged by the bytes the MIDI output device receives.
#include <cstdio>

#include "platform/midi/RecordingMidi.h"
#include "project/oldformat/OldProjectFile.h"
#include "shell/midi/UnitMidiOut.h"
#include "tests/project/ProjectWindowFixture.h"
#include "ui/TrackBar.h"

namespace {

using Volumes = std::array<int, 4>;  // tracks or channels 1 to 4

// One thing the user does.
struct Act {
  enum Kind { Track, Mute, Solo, ChSelect, Bar, Master, Open } kind;
  int item = 0;           // the track (0: the audio file's solo; 10: the percussion button)
  int value = 0;          // a bar's new value
  const char* file = "";  // the project to open
};
// This and the builders below let a case read as a list of user actions. Fields an action does not
// use keep their defaults.
Act Track(int t) {
  return {Act::Track, t};
}
Act Mute(int t) {
  return {Act::Mute, t};
}
Act Solo(int t) {
  return {Act::Solo, t};
}
Act ChSelect() {
  return {Act::ChSelect};
}
Act Bar(int t, int v) {
  return {Act::Bar, t, v};
}
Act Master(int v) {
  return {Act::Master, 0, v};
}
Act OpenProject(const char* file) {
  return {Act::Open, 0, 0, file};
}

constexpr Volumes kBars = {100, 90, 80, 70};  // the tracks' bars in the projects below
constexpr Volumes kOlderBars = {60, 50, 40, 30};

class ChannelVolumes : public project_test::ProjectWindow {
 protected:
  // Writes the projects that the cases open. They differ from the base in one mute, one solo or
  // the file format, so a wrong volume points to that difference.
  void SetUp() override {
    ProjectWindow::SetUp();
    sys = OpenRecordingOutput();

    for (int t = 1; t <= 4; ++t) {
      base.Song.Settings.trackVolume[t] = kBars[t - 1];
      // A project stores both the bar and the level the track sounds at. With no mute or solo the
      // two are equal.
      base.Song.Settings.trackVelocity[t] = static_cast<uint8_t>(kBars[t - 1]);
    }
    Write("Base.ztl", base);
    // As a save writes a silent track: its level 0 beside its bar.
    project::ProjectValue muted = base;
    muted.Song.Settings.melodic[1].mute = true;
    muted.Song.Settings.trackVelocity[1] = 0;
    Write("Track1Muted.ztl", muted);
    project::ProjectValue soloed = base;
    soloed.Song.Settings.melodic[3].solo = true;
    // Soloing track 3 leaves the other melodic tracks at level 0, while their bars in trackVolume
    // keep their values.
    for (int t : {1, 2, 4}) soloed.Song.Settings.trackVelocity[t] = 0;
    Write("Track3Soloed.ztl", soloed);
    oldformat::OldProjectValue older;
    // The older format stores volumes negated, so 126 is -126. All twelve tracks are filled first,
    // then tracks 1 to 4 get values that differ from kBars, so bars left over from the base
    // project would show.
    for (int t = 1; t <= 12; ++t) older.trackVolume[size_t(t)] = -126;
    for (int t = 1; t <= 4; ++t) older.trackVolume[size_t(t)] = -kOlderBars[t - 1];
    ASSERT_TRUE(project_test::WriteAll(Path("Older.pmo"), oldformat::WriteOldProjectBytes(older)));
  }
  // Performs one action through the real buttons and bars, so that the window's own handlers run
  // as they do for a user.
  void Do(const Act& a) {
    switch (a.kind) {
      case Act::Track:
        // The percussion channel has a button of its own outside the SpBtnTrack array, and item 10
        // selects it.
        Click(a.item == 10 ? static_cast<QWidget*>(f->BtnCh10) : f->SpBtnTrack[a.item]);
        break;
      case Act::Mute:
        Click(f->SpBtnMute[a.item]);
        break;
      case Act::Solo:
        Click(a.item == 0 ? f->SpBtnSoloA : f->SpBtnSolo[a.item]);
        break;
      case Act::ChSelect:
        Click(f->BtnChSelect);
        break;
      case Act::Bar:
        f->TrackBarVol[a.item]->SetValue(a.value);
        break;
      case Act::Master:
        // The master bar runs negative, so Master(40) sets it to -40.
        f->TrackBarMVol->SetValue(-a.value);
        break;
      case Act::Open:
        ProjectWindow::Open(Path(QString::fromLatin1(a.file)));
        break;
    }
  }
  // The last channel volume that channels 1 to 4 received, -1 for none.
  Volumes Received() const {
    // Goes through the messages from oldest to newest and lets later ones overwrite earlier ones,
    // which leaves the volume the device ends up with.
    Volumes v = {-1, -1, -1, -1};
    for (const std::string& m : sys->Sent(0)) {
      unsigned status = 0, controller = 0, value = 0;
      // Only three-byte messages count, which as text are eight characters. "B1 07 32" is a
      // control change on channel 2 with controller 7, the volume, so v[1] becomes 50.
      if (std::sscanf(m.c_str(), "%2X %2X %2X", &status, &controller, &value) == 3 &&
          m.size() == 8 && (status & 0xF0) == 0xB0 && (status & 0x0F) < 4 && controller == 7)
        v[status & 0x0F] = int(value);
    }
    return v;
  }
  // The bars as the user sees them, which mute and solo must not move.
  Volumes Shown() const {
    Volumes v{};
    for (int t = 1; t <= 4; ++t) v[size_t(t - 1)] = f->TrackBarVol[t]->RoundedValue();
    return v;
  }
  // The levels the window works out from bar, mute and solo. They have to agree with what the
  // device received.
  Volumes Levels() const {
    Volumes v{};
    for (int t = 1; t <= 4; ++t) v[size_t(t - 1)] = f->TrVol[t];
    return v;
  }

  std::shared_ptr<platform::midi::RecordingMidiSystem> sys;  // what the device received
  project::ProjectValue base;
};

// Bars that show kBars but for track `t`, which shows `value`.
Volumes BarsWith(int t, int value, Volumes bars = kBars) {
  // The array is taken by value, so the constant stays untouched: BarsWith(2, 50) gives {100, 50,
  // 80, 70}.
  bars[size_t(t - 1)] = value;
  return bars;
}

TEST_F(ChannelVolumes, EachChannelSoundsAtItsTracksBarUnlessTheTrackIsSilent) {
  struct Case {
    const char* name;
    std::vector<Act> acts;
    Volumes bars;    // what the tracks' bars show
    // This differs from the bars where a track is muted or soloed away. Master(40) on muted track
    // 2 moves its bar to 40 while the device stays at 0.
    Volumes device;  // each channel's last volume on the device, also its track's level
  } cases[] = {
      {"unmuted after its channel was set up while muted",
       {Mute(2), Track(2), Track(1), Mute(2)},
       kBars,
       kBars},
      {"muted while its channel is set up", {Mute(2), Track(2), Track(1)}, kBars, BarsWith(2, 0)},
      {"unmuted after ChSelect was switched off",
       {Mute(2), ChSelect(), ChSelect(), Mute(2)},
       kBars,
       kBars},
      {"ChSelect on and off while muted", {Mute(4), ChSelect(), ChSelect()}, kBars, BarsWith(4, 0)},
      {"soloed away while set up, then the solo ends",
       {Solo(3), Track(1), Track(2), Solo(3)},
       kBars,
       kBars},
      {"a solo silences the other channels", {Solo(3)}, kBars, {0, 0, 80, 0}},
      {"the audio file's solo silences them all", {Solo(0), Track(4)}, kBars, {0, 0, 0, 0}},
      {"back from the percussion channel", {Mute(1), Track(10), Track(1), Mute(1)}, kBars, kBars},
      {"the bar of a track not selected", {Bar(2, 50)}, BarsWith(2, 50), BarsWith(2, 50)},
      {"a muted track's bar moved",
       {Mute(3), Bar(3, 55), Mute(3)},
       BarsWith(3, 55),
       BarsWith(3, 55)},
      {"the master bar of a muted track",
       {Track(2), Mute(2), Master(40)},
       BarsWith(2, 40),
       BarsWith(2, 0)},
      {"the master bar of a muted track, then unmuted",
       {Track(2), Mute(2), Master(40), Mute(2)},
       BarsWith(2, 40),
       BarsWith(2, 40)},
      {"opened with track 1 muted", {OpenProject("Track1Muted.ztl")}, kBars, BarsWith(1, 0)},
      {"opened with track 1 muted, then unmuted",
       {OpenProject("Track1Muted.ztl"), Mute(1)},
       kBars,
       kBars},
      {"opened with track 3 soloed, then the solo ends",
       {OpenProject("Track3Soloed.ztl"), Solo(3)},
       kBars,
       kBars},
      {"opened while a track is muted", {Mute(2), Track(2), OpenProject("Base.ztl")}, kBars, kBars},
      {"an older project opened", {Mute(1), OpenProject("Older.pmo")}, kOlderBars, kOlderBars},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening the base project puts bars, mutes and solos back between cases. The recorder is not
    // emptied, so a channel that is not sent its volume again still counts with the value from the
    // case before, just as a real device would hold it.
    Do(OpenProject("Base.ztl"));
    for (const Act& a : c.acts) Do(a);
    EXPECT_EQ(Received(), c.device);
    // The same expectation serves both sides, so a level that changed without being sent fails
    // here, as does one that was sent but not kept.
    EXPECT_EQ(Levels(), c.device);
    EXPECT_EQ(Shown(), c.bars);
    // The master bar shows the selected track's own bar.
    const int ch = f->FChannel;
    // The percussion channel has no entry in the four bars, so the check is limited to channels 1
    // to 4.
    if (ch >= 1 && ch <= 4) {
      EXPECT_EQ(-f->TrackBarMVol->RoundedValue(), c.bars[size_t(ch - 1)]);
    }
    // None of these actions may raise a question or a message. Opening a project over a changed
    // one is included in that.
    EXPECT_EQ(dialogs.unscripted, 0);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
  }
}

}  // namespace

// The player over a recording MIDI system: its clamps, the device list and the order in which
// devices are tried, position moves and the repeat section, starting, pausing and resuming,
// the end of a song, and what happens when the timer or the device fails. The playback thread
// runs on the system's timer; song time comes from a clock the test sets, so every wait is for
// a condition, never for time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/timer/PeriodicTimer.h"
#include "tests/viewer/player/PlayerFixture.h"

namespace {

using namespace player_test;
using smf::EndOfTrack;

const platform::midi::RecordingMidiSystem::OutDevice kSynth{"Test synth"};

// Builds a player with one device on the shared PlayerFixture, which supplies the recording
// system, the clock `now`, the open file and the lists of events and dialog messages. Tests set
// the clock and then spin until the playback thread's reports have reached the player, so its
// fields are read after the pass that set them.
class MidiPlayer3Test : public ::testing::Test, public PlayerFixture {
 protected:
  void SetUp() override {
    // The device is added before Make because a player lists the devices when it is created and
    // tries to open one at once.
    midi->AddOut(kSynth);
    Make();
  }
  // Song time `ms` after the start (speed 1), then waits until the pass has reported it.
  void PlayTo(int64_t ms) {
    // The clock stands at 1000 when a test begins, so for a song started then, 1000 + ms is song
    // time ms.
    now = 1000 + ms;
    ASSERT_TRUE(test_support::SpinUntil([&] { return player->CurrentTime() >= ms; }))
        << "the song did not reach " << ms;
  }
  void WaitFor(const std::function<bool()>& done, const char* what) {
    ASSERT_TRUE(test_support::SpinUntil(done)) << what;
  }
};

// A program change, a bank select and a volume at the start, a note at 300, the end at 1000
// (a text event there: the end-of-track event's own delta does not count).
QByteArray ProgramAndControllers() {
  // The deltas add up to 10, 20, 30, 300, 400 and 1000.
  return MsSong({{10, Msg({0xC0, 5})},
                 {10, Msg({0xB0, 0, 1})},
                 {10, Msg({0xB0, 7, 100})},
                 {270, Msg({0x90, 60, 100})},
                 {100, Msg({0x80, 60, 0})},
                 {600, smf::Text(1, "end")},
                 {0, EndOfTrack()}});
}

TEST_F(MidiPlayer3Test, ValuesAreClampedToTheirRanges) {
  const struct {
    // Speeds are held between 0.5 and 2.0. NaN compares false with both bounds, so it needs a rule
    // of its own: it becomes the upper bound.
    double in, out;
  } speeds[] = {{3.0, 2.0},
                {0.25, 0.5},
                {std::nan(""), 2.0},
                {1.5, 1.5},
                {-1.0, 0.5},
                {2.0, 2.0},
                {std::numeric_limits<double>::infinity(), 2.0}};
  for (const auto& c : speeds) {
    player->SetSpeed(c.in);
    EXPECT_EQ(player->Speed(), c.out) << "speed " << c.in;
  }
  const struct { int32_t in, out; } pitches[] = {{15, 12}, {-20, -12}, {5, 5}, {-12, -12}};
  for (const auto& c : pitches) {
    player->SetPitch(c.in);
    EXPECT_EQ(player->Pitch(), c.out) << "pitch " << c.in;
  }
  // An interval of 0 becomes 1, so the timer is never asked for an empty period.
  const struct { uint32_t in, out; } intervals[] = {{50, 20}, {0, 1}, {7, 7}, {20, 20}};
  for (const auto& c : intervals) {
    player->SetTimerInterval(c.in);
    EXPECT_EQ(player->TimerInterval(), c.out) << "interval " << c.in;
  }
}

TEST_F(MidiPlayer3Test, CreationListsTheDevicesAndOpensTheDeviceBeforeTheDefaultOutput) {
  EXPECT_EQ(player->MidiOutDevices(), 2);
  // Index 0 is the default output, so a device's index here is one more than its number in the
  // MIDI system. An index outside the list gives an empty name and no error.
  EXPECT_EQ(player->MidiOutProductName(0), "Default MIDI output");
  EXPECT_EQ(player->MidiOutProductName(1), "Test synth");
  EXPECT_EQ(player->MidiOutProductName(2), "");
  EXPECT_EQ(player->MidiOutProductName(-1), "");
  // Device 0 opened at the first try, so the default output was not tried.
  EXPECT_EQ(midi->tried, Lines{"0"});
  EXPECT_EQ(player->OpenedMidiOut(), "Test synth");
  EXPECT_EQ(player->TimerInterval(), 5u);
  EXPECT_EQ(player->Speed(), 1.0);
  TChannelState all;
  all.fill(true);
  EXPECT_EQ(player->ChannelState(), all);
  EXPECT_EQ(player->Volume().Left, 0);
  EXPECT_EQ(player->Volume().Right, 0);
}

TEST(MidiPlayer3Devices, DevicesAreTriedFirstThenDefaultThenTheRestUntilOneOpens) {
  struct Case {
    const char* name;
    int devices;
    std::vector<unsigned> failing;
    Lines tried;
    QString opened;
  };
  // The order is device 0, the default output (logged as "mapper"), then devices 1, 2 and so on,
  // ending at the first that opens. With three devices and device 0 failing, the default output
  // fails too because it leads to device 0; device 1 then opens and device 2 is never tried.
  const std::vector<Case> cases = {
      {"no device: the default output alone", 0, {}, {"mapper"}, ""},
      {"the first device opens", 3, {}, {"0"}, "Device 0"},
      {"the first fails, the default output is the same device",
       3,
       {0},
       {"0", "mapper", "1"},
       "Device 1"},
      {"only the last opens", 3, {0, 1}, {"0", "mapper", "1", "2"}, "Device 2"},
      {"none opens", 2, {0, 1}, {"0", "mapper", "1"}, ""},
  };
  for (const Case& c : cases) {
    // Each case needs its own fixture, since the devices and failures must be set before Make
    // creates the player.
    PlayerFixture f;
    for (int i = 0; i < c.devices; ++i) f.midi->AddOut({"Device " + std::to_string(i)});
    for (unsigned id : c.failing) f.midi->FailOpen(id, platform::midi::kErrAllocated);
    f.Make();
    EXPECT_EQ(f.midi->tried, c.tried) << c.name;
    EXPECT_EQ(f.player->OpenedMidiOut(), c.opened) << c.name;
    EXPECT_EQ(f.player->MidiOutDevices(), c.devices + 1) << c.name;
  }
}

TEST(MidiPlayer3Devices, WithoutAnOpenDeviceNothingPlaysAndDeviceMessagesAreSkipped) {
  PlayerFixture f;
  f.midi->AddOut({"Broken"});
  f.midi->FailOpen(0, platform::midi::kErrAllocated);
  f.Make();
  ASSERT_TRUE(f.Open(MsSong({{10, Msg({0x90, 60, 100})}, {100, EndOfTrack()}})));
  EXPECT_TRUE(f.file.Valid());
  // The song itself loads and is valid. Being ready to play also requires an open device.
  EXPECT_FALSE(f.player->ReadyToPlay());
  f.player->ResetDevice(GM);
  f.player->SetMasterVolume(1, 2);
  f.player->SetChannelFader(0, 100, ftVolume);
  f.player->StartPlaying();
  EXPECT_FALSE(f.player->Playing());
  // The device calls and the start return quietly without one, and nothing reaches the MIDI
  // system.
  EXPECT_EQ(f.midi->Log(), Lines{});
}

TEST_F(MidiPlayer3Test, DeviceMessagesGoOutWithADeviceOpen) {
  player->ResetDevice(GM);
  player->SetChannelFader(2, 90, ftPan);
  player->PostNRPN(1, 8, 0x40);
  // Channels run from 0 to 15, so this assignment sends nothing.
  player->AssignInstrument(16, {41, 0, {}});
  player->AssignInstrument(3, {41, 0, {}});
  // The NRPN is sent as controllers 99 and 98 for its number and 6 for its value; setting 100 and
  // 101 to 7F then deselects the parameter, so later data entry cannot change it. Instruments
  // count from 1, so 41 goes out as program 40, hex 28.
  EXPECT_EQ(Sent(), (Lines{"F0 7E 7F 09 01 F7", "B2 0A 5A", "B0 63 01", "B0 62 08", "B0 06 40",
                           "B0 64 7F", "B0 65 7F", "C3 28"}));
  // The assignment is reported at once.
  EXPECT_EQ(events, Lines{"event 0 C3 28"});
}

TEST_F(MidiPlayer3Test, SelectingADeviceClosesTheOldOneAndReportsFailures) {
  midi->AddOut({"Second"});  // listed by the next player only
  player.reset();
  Make();
  ASSERT_EQ(player->OpenedMidiOut(), "Test synth");
  EXPECT_TRUE(player->SelectMidiOut("Test synth"));
  // An empty name is refused before the open device is touched, unlike the unknown name further
  // down.
  EXPECT_FALSE(player->SelectMidiOut(""));
  EXPECT_EQ(player->OpenedMidiOut(), "Test synth");
  EXPECT_TRUE(player->SelectMidiOut("Second"));
  EXPECT_EQ(player->OpenedMidiOut(), "Second");
  EXPECT_EQ(midi->OpenOutputs(0), 0);
  EXPECT_EQ(midi->OpenOutputs(1), 1);
  try {
    player->SelectMidiOut("Nobody");
    FAIL() << "no error for a name no device has";
  } catch (const EMidiOutputError& e) {
    EXPECT_EQ(e.Text(), "MIDI output Device Nobody not installed");
  }
  // The old device is closed before the new name is looked up, because an open output ignores a
  // change of name. An unknown name therefore leaves no device open.
  EXPECT_EQ(player->OpenedMidiOut(), "");
}

TEST_F(MidiPlayer3Test, PositionsBeyondTheEndAreIgnored) {
  ASSERT_TRUE(Open(ProgramAndControllers()));
  ASSERT_EQ(file.PlayTicks(), 1000u);
  ASSERT_EQ(file.Duration(), 1000u);
  player->SetCurrentTime(400);
  EXPECT_EQ(player->CurrentTime(), 400u);
  EXPECT_EQ(player->CurrentPos(), 400u);
  // A position past the end is ignored, not clamped: time and ticks both stay at 400. The end
  // itself, 1000, is accepted.
  player->SetCurrentTime(1001);
  player->SetCurrentPos(1001);
  EXPECT_EQ(player->CurrentTime(), 400u);
  EXPECT_EQ(player->CurrentPos(), 400u);
  player->SetCurrentPos(1000);
  EXPECT_EQ(player->CurrentPos(), 1000u);
  EXPECT_EQ(player->CurrentTime(), 1000u);
}

TEST_F(MidiPlayer3Test, RepeatSectionAndFirePositionMustLieInsideTheSong) {
  EXPECT_FALSE(player->SetRepeatSection(100, 400)) << "no file";
  EXPECT_FALSE(player->SetFireOnPosition(100)) << "no file";
  ASSERT_TRUE(Open(ProgramAndControllers()));
  // A section must not end before it starts, and its end may be at most the song's last position,
  // 1000.
  EXPECT_FALSE(player->SetRepeatSection(500, 400));
  EXPECT_FALSE(player->SetRepeatSection(100, 1001));
  EXPECT_TRUE(player->SetRepeatSection(100, 1000));
  EXPECT_FALSE(player->SetFireOnPosition(1001));
  EXPECT_TRUE(player->SetFireOnPosition(1000));
}

// A repeat section 100..400 after moving to `moveTo`: whether playing to 450 jumps back.
struct RepeatCase {
  const char* name;
  uint32_t moveTo;
  bool repeats;
};

class MidiPlayer3RepeatTest : public MidiPlayer3Test,
                              public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(MidiPlayer3RepeatTest, MovingOutsideTheSectionSwitchesItOff) {
  ASSERT_TRUE(Open(MsSong({{50, Msg({0xB0, 7, 50})},
                           {150, Msg({0x90, 60, 100})},
                           {50, Msg({0x80, 60, 0})},
                           {750, smf::Text(1, "end")},
                           {0, EndOfTrack()}})));
  ASSERT_TRUE(player->SetRepeatSection(100, 400));
  // The move decides only whether the section stays on. StartPlaying still begins at 0, which is
  // why the cases without a repeat end at 450 wherever they moved to.
  player->SetCurrentPos(GetParam().moveTo);
  player->StartPlaying();
  ASSERT_TRUE(player->Playing());
  midi->ClearSent();
  // The clock jumps past the section's end in one step. With the section on, the pass goes back
  // before it sends the events on the way, so the first message recorded is a notes off.
  now = 1000 + 450;
  if (GetParam().repeats) {
    // At 400 the notes are switched off and the song goes on from 100, controllers chased.
    WaitFor([&] { return SentHas("B0 07 32"); }, "no jump");
    player->StopPlaying();
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 17u);
    EXPECT_EQ(sent[0], "B0 7B 00");
    EXPECT_EQ(sent[15], "BF 7B 00");
    EXPECT_EQ(sent[16], "B0 07 32");
    // The clock stands still after the jump, so the song stays at the section's start.
    EXPECT_EQ(player->CurrentPos(), 100u);
  } else {
    WaitFor([&] { return SentHas("80 3C 00"); }, "the song did not play past the section");
    player->StopPlaying();
    EXPECT_EQ(Sent()[0], "B0 07 32");
    EXPECT_EQ(Sent()[1], "90 3C 64");
    EXPECT_EQ(player->CurrentPos(), 450u);
  }
}

INSTANTIATE_TEST_SUITE_P(, MidiPlayer3RepeatTest,
                         ::testing::Values(RepeatCase{"inside", 150, true},
                                           RepeatCase{"at its start", 100, true},
                                           RepeatCase{"after it", 450, false},
                                           RepeatCase{"before it", 50, false}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // spaces are replaced.
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST_F(MidiPlayer3Test, StartAndOpenAreRefusedWhilePlaying) {
  ASSERT_TRUE(Open(ProgramAndControllers()));
  player->StartPlaying();
  ASSERT_TRUE(player->Playing());
  PlayTo(200);
  // Both calls must leave the song running. A restart at clock 1200 would put it at only 50 when
  // the clock reaches 1250, and the later wait for 250 would fail.
  player->StartPlaying();
  player->StartPlaying(0);
  EXPECT_TRUE(player->Playing());
  EXPECT_FALSE(Open(MsSong({{10, Msg({0x90, 60, 100})}, {10, EndOfTrack()}})));
  EXPECT_EQ(file.PlayTicks(), 1000u) << "the file playing was replaced";
  PlayTo(250);  // still going on from where it was
  player->StopPlaying();
  EXPECT_FALSE(player->Playing());
  EXPECT_TRUE(Open(MsSong({{10, Msg({0x90, 60, 100})}, {10, EndOfTrack()}})));
  // The note at 10 is the last event that counts; the delta of the end-of-track event adds
  // nothing.
  EXPECT_EQ(file.PlayTicks(), 10u);
  EXPECT_EQ(player->CurrentTime(), 0u);
}

TEST_F(MidiPlayer3Test, PositionReportsFollowSpeedAndPitchAndSetTheFieldsFirst) {
  ASSERT_TRUE(Open(ProgramAndControllers()));
  player->SetSpeed(2.0);
  player->SetPitch(15);
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  player->OnPosUpdate = [&](uint32_t time, uint32_t ticks) {
    // A handler may read the player's fields instead of its arguments, so they must already hold
    // the new values when it is called.
    EXPECT_EQ(player->CurrentTime(), time);
    EXPECT_EQ(player->CurrentPos(), ticks);
    seen.emplace_back(time, ticks);
  };
  player->StartPlaying();
  // At speed 2, 160 ms on the clock are 320 ms of song. Pitch 15 is clamped to 12, so note 60
  // leaves as 72, hex 48.
  now = 1000 + 160;  // song time 320, past the note at 300
  WaitFor([&] { return !seen.empty() && seen.back().first == 320; }, "no report at 320");
  player->StopPlaying();
  EXPECT_EQ(seen.back().second, 320u);
  EXPECT_TRUE(SentHas("90 48 64")) << "60 transposed by 12";
}

TEST_F(MidiPlayer3Test, TheEndOfTheSongReportsTheTrackThenStopsThenEnds) {
  ASSERT_TRUE(Open(ProgramAndControllers()));
  bool playingAtEnd = true;
  player->OnPlayEnd = [&](QObject* sender) {
    EXPECT_EQ(sender, player.get());
    // Records the state as the handler sees it: playing must already be over, so that a handler
    // can start the next song.
    playingAtEnd = player->Playing();
    events.push_back("play end");
  };
  player->StartPlaying();
  // Drops what the start reported, leaving only the events from here to the end.
  events.clear();
  now = 1000 + 1001;
  WaitFor([&] { return Has("play end"); }, "the song did not end");
  Lines ends;
  for (const std::string& e : events)
    if (e.rfind("end", 0) == 0 || e == "stop" || e == "play end") ends.push_back(e);
  EXPECT_EQ(ends, (Lines{"end 0", "end 1", "stop", "play end"}));
  EXPECT_FALSE(playingAtEnd);
  EXPECT_FALSE(player->Playing());
}

TEST_F(MidiPlayer3Test, ResumingReplaysControllersButNotProgramChangesOrBankSelects) {
  ASSERT_TRUE(Open(ProgramAndControllers()));
  player->StartPlaying();
  PlayTo(100);
  player->StopPlaying();
  EXPECT_TRUE(SentHas("C0 05"));
  EXPECT_EQ(player->CurrentTime(), 100u);
  midi->ClearSent();
  events.clear();

  player->ResumePlaying();
  EXPECT_TRUE(player->Playing());
  // The chase is done before the thread starts; nothing more lies before 300.
  EXPECT_EQ(Sent(), Lines{"B0 07 64"});
  // The resume took place at clock 1100 with the song at 100, so clock 1320 is song time 320, just
  // past the note at 300.
  PlayTo(320);
  EXPECT_TRUE(SentHas("90 3C 64")) << "the resumed song goes on from 100";
  player->StopPlaying();

  // The filter was on for the resume only.
  EXPECT_FALSE(player->InhibitProgChange());
  midi->ClearSent();
  // Moving to 50 chases the events at 10, 20 and 30. With the filter off again, the program change
  // and bank select go out along with the volume.
  player->SetCurrentTime(50);
  EXPECT_EQ(Sent(), (Lines{"C0 05", "B0 00 01", "B0 07 64"}));
}

TEST_F(MidiPlayer3Test, InhibitingProgramChangesKeepsTheFilesInstrumentsAway) {
  ASSERT_TRUE(Open(ProgramAndControllers()));
  player->SetInhibitProgChange(true);
  EXPECT_TRUE(player->InhibitProgChange());
  player->StartPlaying();
  PlayTo(100);
  player->StopPlaying();
  EXPECT_FALSE(SentHas("C0 05"));
  // A bank select is a controller message, but it is held back too because it is part of choosing
  // the instrument.
  EXPECT_FALSE(SentHas("B0 00 01"));
  EXPECT_TRUE(SentHas("B0 07 64"));
}

TEST_F(MidiPlayer3Test, ClearingTheFileStopsPlaying) {
  ASSERT_TRUE(Open(ProgramAndControllers()));
  player->StartPlaying();
  ASSERT_TRUE(player->Playing());
  // Playing has to end before the file is emptied, since the playback thread reads the song.
  player->ClearMidiFile();
  EXPECT_FALSE(player->Playing());
  EXPECT_FALSE(file.Valid());
  EXPECT_EQ(file.TrackCount(), 0);
  EXPECT_FALSE(player->ReadyToPlay());
}

// ---- Failures ----

class RefusingTimers : public platform::timer::TimerService {
 public:
  bool Capabilities(platform::timer::TimeCaps& c) override {
    c = {1, 1000000};
    return true;
  }
  void BeginPeriod(uint32_t) override {}
  void EndPeriod(uint32_t) override {}
  // Returning 0 means that no timer was started; the other calls succeed, so the start is the only
  // step that fails.
  uint32_t StartPeriodic(uint32_t, uint32_t, std::function<void()>) override { return 0; }
  void Kill(uint32_t) override {}
};

TEST_F(MidiPlayer3Test, ATimerThatCannotStartEndsPlayingWithItsMessage) {
  ASSERT_TRUE(Open(ProgramAndControllers()));
  platform::timer::InstallTimers(std::make_shared<RefusingTimers>());
  player->StartPlaying();
  // The failure happens on the playback thread and is known here only once its report is
  // delivered, so the player still counts as playing.
  EXPECT_TRUE(player->Playing());
  WaitFor([&] { return !player->Playing(); }, "still playing");
  // Passing null brings back the system's timer, which the second start needs.
  platform::timer::InstallTimers(nullptr);
  EXPECT_EQ(dialogs.messages, QStringList{"Failed to create multimedia timer."});
  EXPECT_TRUE(Has("stop"));
  // The next start plays.
  player->StartPlaying();
  PlayTo(320);
  player->StopPlaying();
  EXPECT_TRUE(SentHas("90 3C 64"));
}

TEST_F(MidiPlayer3Test, ADeviceThatFailsWhilePlayingStopsPlaybackWithItsText) {
  ASSERT_TRUE(Open(ProgramAndControllers()));
  player->StartPlaying();
  // No event is due at song time 0, so the device first fails when the clock moves to 320.
  midi->FailSends(0, platform::midi::kErrNoDevice);
  now = 1000 + 320;
  WaitFor([&] { return !player->Playing(); }, "still playing on a failed device");
  EXPECT_EQ(dialogs.messages, QStringList{MidiOutputErrorText(platform::midi::kErrNoDevice)});
  EXPECT_TRUE(Has("stop"));
  // Nothing is left suspended: once the device works again, playing goes on.
  midi->FailSends(0, platform::midi::kOk);
  midi->ClearSent();
  player->StartPlaying();
  // The second start happens at clock 1320 and begins the song anew, so another 320 ms are needed
  // to pass the note at 300.
  now = 1000 + 320 + 320;
  WaitFor([&] { return SentHas("90 3C 64"); }, "no note after the device came back");
  player->StopPlaying();
}

TEST_F(MidiPlayer3Test, ADeviceThatCannotBeOpenedWhilePlayingStopsPlayback) {
  midi->AddOut({"Second"});
  player.reset();
  Make();
  ASSERT_TRUE(Open(ProgramAndControllers()));
  midi->FailOpen(1, platform::midi::kErrAllocated);
  player->StartPlaying();
  // The old device is already closed when the new one fails to open, so there is nothing left to
  // play on and playback stops.
  EXPECT_FALSE(player->SelectMidiOut("Second"));
  EXPECT_FALSE(player->Playing());
  EXPECT_TRUE(Has("stop"));
  EXPECT_EQ(player->OpenedMidiOut(), "");
  // Back on a working device, playing starts again.
  EXPECT_TRUE(player->SelectMidiOut("Test synth"));
  player->StartPlaying();
  EXPECT_TRUE(player->Playing());
  // While playing, a switch to a working device keeps playing.
  midi->FailOpen(1, platform::midi::kOk);
  EXPECT_TRUE(player->SelectMidiOut("Second"));
  EXPECT_TRUE(player->Playing());
  // The clock has stood at 1000 until now, so all the song's events are still to come and go to
  // the new device.
  now = 1000 + 320;
  WaitFor([&] { return !midi->Sent(1).empty(); }, "nothing played on the new device");
  player->StopPlaying();
}

}  // namespace

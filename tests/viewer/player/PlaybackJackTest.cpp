// End to end: a file played by the engine on its own thread, with the system's timer, to a
// JACK MIDI port this test opens. Transposed and muted as asked, in order, and stopping
// leaves no thread and no sounding note. Needs the JACK server of the test command; skipped
// without one. A run during which the server lost a cycle (and with it the MIDI events of that
// cycle) is run again. The arrival times are written to the test's output, not judged: timing is
// measured in bench/.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

#include "tests/JackReceiver.h"
#include "tests/JackServer.h"
#include "tests/JackXruns.h"
#include "tests/TestSupport.h"
#include "tests/viewer/player/PlayerHarness.h"

namespace {

using namespace player_test;
using smf::EndOfTrack;
using smf::Track;
using Clock = std::chrono::steady_clock;

struct Inbox {
  std::mutex mutex;
  std::vector<std::pair<Clock::time_point, std::vector<unsigned char>>> messages;

  std::vector<std::vector<unsigned char>> Messages() {
    std::lock_guard lock(mutex);
    std::vector<std::vector<unsigned char>> out;
    for (const auto& [when, bytes] : messages) out.push_back(bytes);
    return out;
  }
};

// Four quarter notes at 120 BPM on channel 1 and, on a muted track, a note on channel 2.
QByteArray Song() {
  smf::Events melody = {{0, smf::Tempo(500000)}};
  const int keys[] = {60, 62, 64, 65};
  for (int i = 0; i < 4; ++i) {
    melody.push_back({i == 0 ? 0u : 240u, Msg({0x90, keys[i], 100})});
    melody.push_back({240, Msg({0x80, keys[i], 0})});
  }
  melody.push_back({0, EndOfTrack()});
  const smf::Events muted = {
      {0, Msg({0x91, 72, 100})}, {960, Msg({0x81, 72, 0})}, {960, EndOfTrack()}};
  return smf::File(1, 480, {Track(melody), Track(muted)});
}

std::string Text(const std::vector<std::vector<unsigned char>>& messages) {
  std::string out;
  for (const auto& m : messages) {
    for (unsigned char b : m) out += std::to_string(b) + " ";
    out += "| ";
  }
  return out;
}

TEST(PlaybackJackTest, AFilePlaysToAJackPortTransposedAndMutedAndStopsSilent) {
  ZT_NEED_SERVER(test_support::JackServerAnswers(), "no JACK server running");
  const test_support::XrunWatch watch;
  Inbox inbox;
  test_support::JackReceiver receiver(
      "zt-play", "receiver",
      [](double, std::vector<unsigned char>* m, void* user) {
        auto* box = static_cast<Inbox*>(user);
        std::lock_guard lock(box->mutex);
        box->messages.emplace_back(Clock::now(), *m);
      },
      &inbox);
  platform::midi::InstallSystem(nullptr);  // the machine's devices, listed afresh
  struct Uninstall {
    ~Uninstall() { platform::midi::InstallSystem(nullptr); }
  } uninstall;
  const std::vector<std::vector<unsigned char>> notes = {
      {0x90, 62, 100}, {0x80, 62, 0}, {0x90, 64, 100}, {0x80, 64, 0},
      {0x90, 66, 100}, {0x80, 66, 0}, {0x90, 67, 100}, {0x80, 67, 0}};
  auto expected = notes;  // and every channel's all-notes-off after the last note
  for (int ch = 0; ch < 16; ++ch) expected.push_back({uint8_t(0xB0 + ch), 123, 0});

  TMidiOutput out;
  out.SetProductName("zt-play:receiver");
  ASSERT_TRUE(out.Open());
  ASSERT_TRUE(test_support::SpinUntil([&] { return watch.Connected("zt-play:receiver"); }));

  const auto attempt = [&]() -> std::string {
    {
      std::lock_guard lock(inbox.mutex);
      inbox.messages.clear();
    }
    const int xruns = watch.Count();
    TMidiFile3 file;  // read afresh: a file played to its end stays there
    if (!file.ReadFromBytes(Song(), "song.mid")) return "the song did not read";
    TRecordingWindow window;
    auto driver = std::make_unique<TMidiDriver>(&out, &window);
    TChannelState all;
    all.fill(true);
    driver->SetChannelState(all);
    driver->SetMidiFile(&file);
    driver->SetPitch(2);
    driver->SetTrackActive(1, false);
    driver->SetTimerPeriod(5);
    driver->SetCurrentTime(0);
    if (!driver->StartPlaybackThread(TIME_CRITICAL)) return "the thread did not start";
    const auto ended = [&] {
      for (const std::string& line : window.Lines("end"))
        if (line.back() == '1') return true;
      return false;
    };
    if (!test_support::SpinUntil(ended)) return "the song did not end";
    // Stopping as the player does.
    driver->SetSuspend(true);
    out.AllNotesOff();
    driver->StopPlaybackThread();
    if (driver->ThreadRunning()) return "the thread still runs";
    // Everything has arrived; or the server lost a cycle and nothing more comes, and the run
    // is judged again.
    const Clock::time_point stopped = Clock::now();
    test_support::SpinUntil([&] {
      std::lock_guard lock(inbox.mutex);
      if (!inbox.messages.empty() && inbox.messages.back().second == expected.back()) return true;
      const Clock::time_point last =
          inbox.messages.empty() ? stopped : std::max(stopped, inbox.messages.back().first);
      return watch.Count() > xruns && Clock::now() - last > std::chrono::seconds(1);
    });
    const auto received = inbox.Messages();
    if (received != expected) return "got " + Text(received);

    std::lock_guard lock(inbox.mutex);
    for (int i = 2; i < 8; i += 2) {
      const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(
          inbox.messages[i].first - inbox.messages[i - 2].first);
      RecordProperty("quarter_gap_us_" + std::to_string(i / 2), std::to_string(gap.count()));
      std::printf("quarter %d arrived %.1f ms after the one before\n", i / 2, gap.count() / 1000.0);
    }
    return {};
  };
  const test_support::CleanRun run = test_support::RunUntilNoCycleIsLost(watch, 10, attempt);
  if (run.everyRunLost)
    GTEST_SKIP() << "the JACK server lost cycles in every run; last: " << run.failure;
  EXPECT_EQ(run.failure, "");
}

}  // namespace

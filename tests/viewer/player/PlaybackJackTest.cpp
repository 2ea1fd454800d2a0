// End to end: a file played by the engine on its own thread, with the system's timer, to a
// JACK MIDI port this test opens. Transposed and muted as asked, in order, and stopping
// leaves no thread and no sounding note. Needs the JACK server of the test command; skipped
// without one. The arrival times are written to the test's output, not judged: timing is
// measured in bench/.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "platform/midi/JackProbe.h"
#include "tests/JackReceiver.h"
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

TEST(PlaybackJackTest, AFilePlaysToAJackPortTransposedAndMutedAndStopsSilent) {
  ZT_NEED_SERVER(platform::midi::JackServerRunning(), "no JACK server running");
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
  TMidiOutput out;
  out.SetProductName("zt-play:receiver");
  ASSERT_TRUE(out.Open());
  TRecordingWindow window;
  TMidiFile3 file;
  ASSERT_TRUE(file.ReadFromBytes(Song(), "song.mid"));
  auto driver = std::make_unique<TMidiDriver>(&out, &window);
  TChannelState all;
  all.fill(true);
  driver->SetChannelState(all);
  driver->SetMidiFile(&file);
  driver->SetPitch(2);
  driver->SetTrackActive(1, false);
  driver->SetTimerPeriod(5);
  driver->SetCurrentTime(0);
  ASSERT_TRUE(driver->StartPlaybackThread(TIME_CRITICAL));

  const auto ended = [&] {
    for (const std::string& line : window.Lines("end"))
      if (line.back() == '1') return true;
    return false;
  };
  ASSERT_TRUE(test_support::SpinUntil(ended)) << "the song did not end";
  // Stopping as the player does.
  driver->SetSuspend(true);
  out.AllNotesOff();
  driver->StopPlaybackThread();
  EXPECT_FALSE(driver->ThreadRunning());

  ASSERT_TRUE(test_support::SpinUntil([&] {
    const auto m = inbox.Messages();
    return !m.empty() && m.back() == std::vector<unsigned char>{0xBF, 123, 0};
  }));
  const auto received = inbox.Messages();
  ASSERT_EQ(received.size(), 8u + 16u);
  const std::vector<std::vector<unsigned char>> notes = {
      {0x90, 62, 100}, {0x80, 62, 0}, {0x90, 64, 100}, {0x80, 64, 0},
      {0x90, 66, 100}, {0x80, 66, 0}, {0x90, 67, 100}, {0x80, 67, 0}};
  EXPECT_EQ(std::vector(received.begin(), received.begin() + 8), notes);
  // Every channel got its all-notes-off after the last note.
  for (int ch = 0; ch < 16; ++ch)
    EXPECT_EQ(received[8 + ch], (std::vector<unsigned char>{uint8_t(0xB0 + ch), 123, 0}));

  std::lock_guard lock(inbox.mutex);
  for (int i = 2; i < 8; i += 2) {
    const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(
        inbox.messages[i].first - inbox.messages[i - 2].first);
    RecordProperty("quarter_gap_us_" + std::to_string(i / 2), std::to_string(gap.count()));
    std::printf("quarter %d arrived %.1f ms after the one before\n", i / 2, gap.count() / 1000.0);
  }
  platform::midi::InstallSystem(nullptr);
}

}  // namespace

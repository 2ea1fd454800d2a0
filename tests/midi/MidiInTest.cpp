// The input object over the recording MIDI system: what reaches the events, SysEx pieces,
// opening and closing, and failures.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/midi/RecordingMidi.h"
#include "shell/midi/UnitMidiIn.h"

using platform::midi::RecordingMidiSystem;

namespace {

// One short message as the event delivers it. The defaulted comparison lets whole vectors of
// messages be compared in order.
struct Received {
  int device;
  uint8_t status, data1, data2;
  bool operator==(const Received&) const = default;
};

// Gives each test a new recording system with two inputs, "Keys A" as device 0 and "Keys B" as
// device 1, and an input object made over it. Tests push bytes in with sys->Receive and look at
// what the two handlers collected in `shorts` and `sysex`, or at the calls the system logged.
class MidiInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys = std::make_shared<RecordingMidiSystem>();
    sys->AddIn({"Keys A"});
    sys->AddIn({"Keys B"});
    platform::midi::InstallSystem(sys);
    // An input object made over an earlier system is dropped after the new one is installed, so
    // that the GetMidiIn that follows builds over `sys`.
    ReleaseMidiIn();
    in = &GetMidiIn();
    in->OnMidiData = [this](int d, uint8_t s, uint8_t a, uint8_t b) {
      // Messages may arrive on another thread, as in the last test, so both handlers lock before
      // they touch the vectors.
      std::lock_guard lock(mutex);
      shorts.push_back({d, s, a, b});
    };
    in->OnSysExData = [this](int d, TBytesStream& stream) {
      // A handler gets the stream at its start and can read it without seeking first.
      EXPECT_EQ(stream.Position(), 0u);
      std::lock_guard lock(mutex);
      sysex.emplace_back(d, stream.Bytes());
    };
  }
  // The handlers point into this fixture, so the input object is released before the fields they
  // use are destroyed.
  void TearDown() override { ReleaseMidiIn(); }

  // Counts log lines equal to `line` as a whole, so "open in 0" does not match a longer entry that
  // contains it.
  size_t Count(const std::string& line) const {
    const auto log = sys->Log();
    return std::count(log.begin(), log.end(), line);
  }

  std::shared_ptr<RecordingMidiSystem> sys;
  TMidiIn* in = nullptr;
  std::mutex mutex;
  std::vector<Received> shorts;
  std::vector<std::pair<int, std::vector<uint8_t>>> sysex;
};

TEST_F(MidiInTest, ShortMessagesReachTheEventUnfiltered) {
  in->Open(1);
  sys->Receive(1, {0x90, 0x3C, 0x64});
  // A message with a single data byte reaches the event with 0 as its second one.
  sys->Receive(1, {0xC0, 0x05});
  sys->Receive(1, {0x90, 0x3C, 0x00});  // velocity 0 stays a note-on
  sys->Receive(1, {0xF8});              // clock and active sensing are not filtered
  sys->Receive(1, {0xFE});
  // The status B0 holds for both pairs that follow it, so the five bytes become two events: B0 07
  // 10 and B0 08 20.
  sys->Receive(1, {0xB0, 0x07, 0x10, 0x08, 0x20});  // running status inside one event
  sys->Receive(0, {0x90, 0x3C, 0x64});              // device 0 is not open
  const std::vector<Received> expected = {
      {1, 0x90, 0x3C, 0x64}, {1, 0xC0, 0x05, 0},    {1, 0x90, 0x3C, 0},   {1, 0xF8, 0, 0},
      {1, 0xFE, 0, 0},       {1, 0xB0, 0x07, 0x10}, {1, 0xB0, 0x08, 0x20}};
  EXPECT_EQ(shorts, expected);
}

TEST_F(MidiInTest, OpenAndCloseAreIdempotentAndIndexChecked) {
  EXPECT_EQ(in->Devices(), (QStringList{"Keys A", "Keys B"}));
  in->Open(0);
  // Opening an open device must not reach the driver again, so the log still has one entry.
  in->Open(0);
  EXPECT_EQ(Count("open in 0"), 1u);
  EXPECT_TRUE(in->IsOpen(0));
  // Device 1 was never opened; closing it is no error and makes no driver call.
  in->Close(1);
  EXPECT_EQ(Count("close in 1"), 0u);
  // With two devices the valid indexes are 0 and 1, so these are the nearest bad values on either
  // side. ADD_FAILURE catches an Open that returns without throwing.
  for (int bad : {2, -1}) {
    try {
      in->Open(bad);
      ADD_FAILURE();
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), "TMidiIn: Device index out of bounds! (" + std::to_string(bad) + ")");
    }
  }
  in->CloseAll();
  EXPECT_FALSE(in->IsOpen(0));
  EXPECT_EQ(Count("close in 0"), 1u);
  // No buffer may stay queued with the driver once the device is closed.
  EXPECT_EQ(sys->QueuedBuffers(0), 0u);
}

TEST_F(MidiInTest, SysExArrivesInPiecesOfAtMost2048Bytes) {
  in->Open(0);
  std::vector<uint8_t> shortOne = {0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7};
  sys->Receive(0, shortOne);
  // 5000 bytes come as 2048 + 2048 + 904, and only the last piece ends in F7. With the short
  // message before them, which arrives whole, that makes four entries.
  std::vector<uint8_t> longOne(5000, 0x11);
  longOne.front() = 0xF0;
  longOne.back() = 0xF7;
  sys->Receive(0, longOne);
  ASSERT_EQ(sysex.size(), 4u);
  EXPECT_EQ(sysex[0].second, shortOne);
  EXPECT_EQ(sysex[1].second.size(), 2048u);
  EXPECT_EQ(sysex[2].second.size(), 2048u);
  EXPECT_EQ(sysex[3].second.size(), 904u);
  EXPECT_EQ(sysex[3].second.back(), 0xF7);
  EXPECT_EQ(sys->QueuedBuffers(0), 1u);  // the buffer went back to the driver each time
}

TEST_F(MidiInTest, WithoutSysExHandlerTheBytesAreDroppedAndTheBufferReused) {
  // The handler is taken away before the device is opened, so the first SysEx finds none. The one
  // set later must get only its own message, with nothing left over from the dropped bytes.
  in->OnSysExData = nullptr;
  in->Open(0);
  sys->Receive(0, {0xF0, 1, 2, 0xF7});
  EXPECT_EQ(sys->QueuedBuffers(0), 1u);
  in->OnSysExData = [this](int d, TBytesStream& s) { sysex.emplace_back(d, s.Bytes()); };
  sys->Receive(0, {0xF0, 9, 0xF7});
  ASSERT_EQ(sysex.size(), 1u);
  EXPECT_EQ(sysex[0].second, (std::vector<uint8_t>{0xF0, 9, 0xF7}));
}

TEST_F(MidiInTest, ClosingInTheMiddleOfASysExDeliversWhatCameAndCloses) {
  in->Open(0);
  sys->Receive(0, {0xF0, 1, 2, 3});
  in->Close(0);  // the partly filled buffer comes back during the close and is not re-queued
  EXPECT_FALSE(in->IsOpen(0));
  EXPECT_FALSE(sys->InputOpen(0));
  // The unfinished message is delivered as it stands, without a closing F7, so a handler cannot
  // count on one being there.
  ASSERT_EQ(sysex.size(), 1u);
  EXPECT_EQ(sysex[0].second, (std::vector<uint8_t>{0xF0, 1, 2, 3}));
  in->Open(0);  // and opens again with a clean buffer
  sys->Receive(0, {0xF0, 7, 0xF7});
  EXPECT_EQ(sysex.back().second, (std::vector<uint8_t>{0xF0, 7, 0xF7}));
}

TEST_F(MidiInTest, FailedOpenIsRolledBack) {
  auto failing = std::make_shared<RecordingMidiSystem>();
  // The first device opens but fails at a later step, so the open has to be undone. The second
  // fails with a code that has no text of its own and gets the general message with the number.
  failing->AddIn(
      {"Starts badly", platform::midi::kOk, platform::midi::kOk, platform::midi::kErrNoDevice});
  failing->AddIn({"Unknown failure", platform::midi::kOk, 999});
  failing->AddIn({"Fine"});
  platform::midi::InstallSystem(failing);
  ReleaseMidiIn();
  // The release above ends the object that `in` points to, so this test works with a new
  // reference.
  TMidiIn& midiIn = GetMidiIn();
  try {
    midiIn.Open(0);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), platform::midi::ErrorText(platform::midi::kErrNoDevice));
  }
  // Both sides must agree after the failure: the input object does not count the device as open,
  // and the driver's input is closed again.
  EXPECT_FALSE(midiIn.IsOpen(0));
  EXPECT_FALSE(failing->InputOpen(0));
  try {
    midiIn.Open(1);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unknown MIDI-In error No. 999");
  }
  // Setting all devices goes on past the failures and reports them together.
  try {
    SetMidiInStates(
        midiIn, [](int) { return true; }, 20);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // One line for each failing device, 0 and 1. Device 2 comes after them and must still be
    // opened.
    EXPECT_EQ(QString::fromUtf8(e.what()).split(u'\n').size(), 2);
  }
  EXPECT_TRUE(midiIn.IsOpen(2));
}

TEST_F(MidiInTest, ListingFailureRaisesAndTheNextCallTriesAgain) {
  auto broken = std::make_shared<RecordingMidiSystem>();
  broken->AddIn({"Broken", platform::midi::kErrNoDriver});
  platform::midi::InstallSystem(broken);
  ReleaseMidiIn();
  EXPECT_THROW(GetMidiIn(), std::runtime_error);
  platform::midi::InstallSystem(std::make_shared<RecordingMidiSystem>());
  // There is no ReleaseMidiIn before this call: the failed one must leave nothing behind that
  // would keep the list from being read again.
  TMidiIn& empty = GetMidiIn();
  EXPECT_TRUE(empty.Devices().isEmpty());
  EXPECT_NO_THROW(empty.CloseAll());
  // Every device is asked for, but the list is empty, so there is nothing to open and nothing to
  // report.
  EXPECT_NO_THROW(SetMidiInStates(
      empty, [](int) { return true; }, 20));
}

TEST_F(MidiInTest, HandlerExceptionsStayOnTheDriverThreadBoundary) {
  in->OnMidiData = [](int, uint8_t, uint8_t, uint8_t) { throw std::runtime_error("boom"); };
  in->Open(0);
  // An exception that leaves a thread's function ends the whole process through std::terminate, so
  // the input object has to stop it before it gets back into Receive.
  std::thread driver([&] { sys->Receive(0, {0x90, 0x3C, 0x64}); });
  driver.join();  // reaching here: the exception did not end the driver's thread
  in->Close(0);
}

}  // namespace

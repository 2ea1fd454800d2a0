// The machine's MIDI devices: the built-in synthesizer rendering offline, and JACK ports of
// this test appearing as output and input devices (needs the JACK server of the test
// command; skipped without one).
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/midi/RtMidiPorts.h"
#include "platform/midi/SynthDevice.h"
#include "shell/midi/UnitMidiIn.h"
#include "shell/midi/UnitMidiOut.h"
#include "tests/JackReceiver.h"
#include "tests/JackServer.h"
#include "tests/TestSupport.h"

using namespace std::chrono_literals;

namespace {

// Fresh device lists from the real system.
void UseMachineDevices() {
  platform::midi::InstallSystem(nullptr);
  ResetMidiOutDeviceList();
  ReleaseMidiIn();
}

double Energy(const std::vector<float>& samples) {
  double e = 0;
  for (float s : samples) e += double{s} * s;
  return e;
}

TEST(MidiDevicesTest, BuiltInSynthesizerIsDeviceZeroAndSounds) {
  if (platform::midi::BuiltinSynth::FindSoundFont(platform::midi::BuiltinSynth::DefaultSoundFonts())
          .empty())
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  platform::midi::SetSynthOwnOutput(false);
  UseMachineDevices();
  ASSERT_FALSE(MidiOutDeviceList().isEmpty());
  auto out = GetMidiOutDevice(0);
  EXPECT_EQ(out->GetName(), MidiOutDeviceList()[0]);
  auto synth = platform::midi::SharedSynth();
  ASSERT_TRUE(synth);
  ASSERT_TRUE(synth->WaitUntilLoaded(60s));

  const int frames = static_cast<int>(synth->SampleRate() / 4);
  std::vector<float> silent(2 * frames), sounding(2 * frames);
  synth->Render(silent.data(), frames);
  out->SendProgramChange(1, 0);
  out->SendNoteOn(1, 60, 100);
  synth->Render(sounding.data(), frames);
  EXPECT_LT(Energy(silent), 1e-9);
  EXPECT_GT(Energy(sounding), 0.05);

  // Releasing the device switches the note off: the sound dies away.
  out.reset();
  std::vector<float> after(2 * frames);
  for (int i = 0; i < 8; ++i) synth->Render(after.data(), frames);
  EXPECT_LT(Energy(after), Energy(sounding) / 100);
}

TEST(MidiDevicesTest, SynthesizerQueueIsBoundedWhileNothingRenders) {
  auto fonts = platform::midi::BuiltinSynth::DefaultSoundFonts();
  fonts.insert(fonts.begin(), "/usr/share/sounds/sf2/TimGM6mb.sf2");  // quickest to load
  const std::string font = platform::midi::BuiltinSynth::FindSoundFont(fonts);
  if (font.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  platform::midi::Result error = platform::midi::kOk;
  auto synth = platform::midi::BuiltinSynth::Create(44100, font, error);
  ASSERT_TRUE(synth) << error;

  std::vector<uint8_t> sysex(300000, 0x01);
  sysex.front() = 0xF0;
  sysex.back() = 0xF7;
  EXPECT_EQ(synth->SendLong(sysex.data(), sysex.size(), 50ms), platform::midi::kErrTimeout);
  EXPECT_EQ(synth->SendShort(0x643C90), platform::midi::kErrNotReady);
  EXPECT_EQ(synth->SendShort(0x00F090), platform::midi::kErrInvalidParam);  // data byte > 127

  std::vector<float> block(2 * 256);
  synth->Render(block.data(), 256);  // drains the queue
  EXPECT_EQ(synth->SendShort(0x643C90), platform::midi::kOk);
}

TEST(MidiDevicesTest, SynthesizerRestsOnlyOnceItsSoundHasDiedAndTellsOfEveryMessage) {
  const std::string font =
      platform::midi::BuiltinSynth::FindSoundFont({"/usr/share/sounds/sf2/TimGM6mb.sf2"});
  if (font.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  platform::midi::Result error = platform::midi::kOk;
  auto synth = platform::midi::BuiltinSynth::Create(44100, font, error);
  ASSERT_TRUE(synth) << error;
  ASSERT_TRUE(synth->WaitUntilLoaded(60s));
  struct Counter : platform::midi::BuiltinSynth::Waker {
    void MessageQueued() noexcept override { ++calls; }
    std::atomic<int> calls{0};
  } waker;
  synth->SetWaker(&waker);
  std::vector<float> block(2 * 512);
  synth->Render(block.data(), 512);
  EXPECT_TRUE(synth->AtRest());

  ASSERT_EQ(synth->SendShort(0x643C90), platform::midi::kOk);  // note 60 on
  EXPECT_EQ(waker.calls.load(), 1);
  for (int i = 0; i < 20; ++i) {
    synth->Render(block.data(), 512);
    EXPECT_FALSE(synth->AtRest()) << "block " << i << " of a held note";
  }
  ASSERT_EQ(synth->SendShort(0x003C80), platform::midi::kOk);  // and off
  const std::vector<uint8_t> reset{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  ASSERT_EQ(synth->SendLong(reset.data(), reset.size(), 50ms), platform::midi::kOk);
  EXPECT_EQ(waker.calls.load(), 3);
  int blocks = 0;
  for (; blocks < 20 * 44100 / 512 && !synth->AtRest(); ++blocks) synth->Render(block.data(), 512);
  EXPECT_TRUE(synth->AtRest()) << "the released note never died away";
  EXPECT_GT(blocks, 1) << "at rest while the release still sounded";
  EXPECT_LT(Energy(block), 1e-9);

  synth->SetWaker(nullptr);
  ASSERT_EQ(synth->SendShort(0x643C90), platform::midi::kOk);
  EXPECT_EQ(waker.calls.load(), 3);
}

// Holds the worker thread of a synthesizer before it loads its SoundFont, until released.
// The loading thread is detached and may outlive the test: it shares the gate's state instead
// of pointing into the test's stack.
class LoadGate {
 public:
  std::function<void()> Hold() {
    return [state = state_] {
      std::unique_lock lock(state->mutex);
      state->opened.wait(lock, [&] { return state->open; });
    };
  }
  void Release() {
    std::lock_guard lock(state_->mutex);
    state_->open = true;
    state_->opened.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

std::string QuickestSoundFont() {
  auto fonts = platform::midi::BuiltinSynth::DefaultSoundFonts();
  fonts.insert(fonts.begin(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
  return platform::midi::BuiltinSynth::FindSoundFont(fonts);
}

// Energy of a quarter second rendered after `note` is struck on `channel` (0-based).
double NoteEnergy(platform::midi::BuiltinSynth& synth, int channel, int note) {
  const int frames = static_cast<int>(synth.SampleRate() / 4);
  std::vector<float> block(2 * frames);
  synth.SendShort(0x640090u | static_cast<uint32_t>(channel) | static_cast<uint32_t>(note) << 8);
  synth.Render(block.data(), frames);
  synth.SendShort(0xB0u | static_cast<uint32_t>(channel) | 123u << 8);  // all notes off
  synth.SendShort(0xB0u | static_cast<uint32_t>(channel) | 120u << 8);  // all sound off
  std::vector<float> rest(2 * frames);
  synth.Render(rest.data(), frames);
  return Energy(block);
}

TEST(MidiDevicesTest, WhatIsSentWhileTheSoundFontLoadsKeepsItsEffectInOrder) {
  const std::string font = QuickestSoundFont();
  if (font.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  LoadGate gate;
  platform::midi::Result error = platform::midi::kOk;
  auto synth = platform::midi::BuiltinSynth::Create(44100, font, error, gate.Hold());
  ASSERT_TRUE(synth) << error;
  EXPECT_EQ(synth->State(), platform::midi::BuiltinSynth::LoadState::Loading);

  // Channel 1 is silenced by its volume; channel 2 too, but a system reset follows, which
  // undoes it; channel 3 gets a note that is dropped; a SysEx sets the master volume.
  EXPECT_EQ(synth->SendShort(0x0007B0), platform::midi::kOk);
  EXPECT_EQ(synth->SendShort(0x0007B1), platform::midi::kOk);
  EXPECT_EQ(synth->SendShort(0x0000FF), platform::midi::kOk);
  EXPECT_EQ(synth->SendShort(0x0007B0), platform::midi::kOk);
  EXPECT_EQ(synth->SendShort(0x644092), platform::midi::kOk);
  std::vector<float> block(2 * 4410);
  synth->Render(block.data(), 4410);
  EXPECT_LT(Energy(block), 1e-12);

  gate.Release();
  ASSERT_TRUE(synth->WaitUntilLoaded(60s));
  synth->Render(block.data(), 4410);
  EXPECT_LT(Energy(block), 1e-9) << "a note sent while loading sounds";
  EXPECT_LT(NoteEnergy(*synth, 0, 60), 1e-6) << "volume 0 sent while loading is lost";
  EXPECT_GT(NoteEnergy(*synth, 1, 60), 0.01) << "the reset sent while loading is lost";
  EXPECT_GT(NoteEnergy(*synth, 2, 60), 0.01);
}

TEST(MidiDevicesTest, ASynthesizerStillLoadingIsDestroyedAtOnce) {
  const std::string font = QuickestSoundFont();
  if (font.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  LoadGate gate;
  platform::midi::Result error = platform::midi::kOk;
  auto synth = platform::midi::BuiltinSynth::Create(44100, font, error, gate.Hold());
  ASSERT_TRUE(synth) << error;
  synth->SendShort(0x643C90);
  synth.reset();  // returns although the worker is held
  gate.Release();
  // The worker frees what it built on its own; a second synthesizer loads normally.
  auto second = platform::midi::BuiltinSynth::Create(44100, font, error);
  ASSERT_TRUE(second) << error;
  EXPECT_TRUE(second->WaitUntilLoaded(60s));
}

TEST(MidiDevicesTest, AMissingSoundFontIsReportedAtOnce) {
  platform::midi::Result error = platform::midi::kOk;
  EXPECT_FALSE(platform::midi::BuiltinSynth::Create(44100, "/nonexistent/none.sf2", error));
  EXPECT_EQ(error, platform::midi::kErrNoSoundFont);
}

class JackMidiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZT_NEED_SERVER(test_support::JackServerAnswers(), "no JACK server running");
  }
  void TearDown() override {
    ResetMidiOutDeviceList();
    ReleaseMidiIn();
  }
};

TEST_F(JackMidiTest, AJackInputPortIsAnOutputDeviceThatReceivesNotes) {
  struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::vector<unsigned char>> messages;
  } inbox;
  test_support::JackReceiver receiver(
      "zt-test", "receiver",
      [](double, std::vector<unsigned char>* m, void* user) {
        auto* box = static_cast<Inbox*>(user);
        std::lock_guard lock(box->mutex);
        box->messages.push_back(*m);
        box->arrived.notify_all();
      },
      &inbox);

  UseMachineDevices();
  const int index = MidiOutDeviceList().indexOf(QStringLiteral("zt-test:receiver"));
  ASSERT_GT(index, 0) << MidiOutDeviceList().join(u',').toStdString();
  auto out = GetMidiOutDevice(index);
  // The connection is made by the server: a note sent before it is in place goes nowhere, so
  // send until the first one gets through (for a minute at most).
  std::unique_lock lock(inbox.mutex);
  for (int i = 0; i < 600 && inbox.messages.empty(); ++i) {
    lock.unlock();
    out->SendNoteOn(1, 60, 100);
    lock.lock();
    inbox.arrived.wait_for(lock, 100ms, [&] { return !inbox.messages.empty(); });
  }
  ASSERT_FALSE(inbox.messages.empty());
  EXPECT_EQ(inbox.messages[0], (std::vector<unsigned char>{0x90, 0x3C, 0x64}));
}

TEST_F(JackMidiTest, AJackOutputPortIsAnInputDevice) {
  RtMidiOut sender(RtMidi::UNIX_JACK, "zt-test-src");
  // Closed before it is destroyed, at whatever point the test ends.
  struct CloseAtEnd {
    RtMidiOut& out;
    ~CloseAtEnd() { platform::midi::CloseBeforeDestruction(out); }
  } closeAtEnd{sender};
  sender.openVirtualPort("sender");

  UseMachineDevices();
  TMidiIn& in = GetMidiIn();
  const int index = in.Devices().indexOf(QStringLiteral("zt-test-src:sender"));
  ASSERT_GE(index, 0) << in.Devices().join(u',').toStdString();
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<int> got;
  in.OnMidiData = [&](int d, uint8_t s, uint8_t a, uint8_t b) {
    std::lock_guard lock(mutex);
    got = {d, s, a, b};
    arrived.notify_all();
  };
  in.Open(index);
  std::vector<unsigned char> note = {0x90, 0x3C, 0x64};
  std::unique_lock lock(mutex);
  // The connection is made by the server; send until the first message gets through.
  for (int i = 0; i < 600 && got.empty(); ++i) {
    lock.unlock();
    sender.sendMessage(&note);
    lock.lock();
    arrived.wait_for(lock, 100ms, [&] { return !got.empty(); });
  }
  EXPECT_EQ(got, (std::vector<int>{index, 0x90, 0x3C, 0x64}));
  lock.unlock();
  in.Close(index);
  EXPECT_FALSE(in.IsOpen(index));
}

}  // namespace

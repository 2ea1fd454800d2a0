// The MIDI output component over a recording MIDI system: the device list with the default
// output in front, choosing by number and by name, opening, sends and their errors.
#include <gtest/gtest.h>

#include "platform/midi/RecordingMidi.h"
#include "viewer/player/MidiOutput.h"

namespace {

using clefwarden::player::EMidiOutputError;
using clefwarden::player::TMidiOutput;
using platform::midi::RecordingMidiSystem;
using Lines = std::vector<std::string>;

// Installs a recording system with two devices, numbered 0 and 1 in the order they are added,
// before a test creates its output. The tests then drive a TMidiOutput and read the recorded opens
// and sends.
class MidiOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    midi->AddOut({"GM Synth"});
    // The second value gives this device volume control, which the first device lacks.
    midi->AddOut({"port:A", true});
    platform::midi::InstallSystem(midi);
  }
  void TearDown() override { platform::midi::InstallSystem(nullptr); }
  std::shared_ptr<RecordingMidiSystem> midi = std::make_shared<RecordingMidiSystem>();
};

TEST_F(MidiOutputTest, TheListIsTheDefaultOutputThenTheLayersDevicesInOrder) {
  TMidiOutput out;
  // The count covers real devices only. The default output has the id -1 and is not included, so
  // the valid ids here run from -1 to 1.
  EXPECT_EQ(out.Numdevs(), 2);
  EXPECT_FALSE(out.IsOpen());
  const std::vector<std::pair<int, QString>> names = {
      {-1, "Default MIDI output"}, {0, "GM Synth"}, {1, "port:A"}};
  for (const auto& [id, name] : names) {
    out.SetDeviceID(id);
    EXPECT_EQ(out.DeviceID(), id);
    EXPECT_EQ(out.ProductName(), name);
  }
  out.SetDeviceID(2);  // outside: ignored
  EXPECT_EQ(out.DeviceID(), 1);
  EXPECT_EQ(out.Support() & TMidiOutput::kVolumeSupport, 0u);
}

TEST_F(MidiOutputTest, ANameChoosesItsDeviceAndAnUnknownNameRaises) {
  TMidiOutput out;
  out.SetProductName("port:A");
  EXPECT_EQ(out.DeviceID(), 1);
  out.SetProductName("Default MIDI output");
  EXPECT_EQ(out.DeviceID(), -1);
  try {
    out.SetProductName("port:B");
    ADD_FAILURE() << "no error";
  } catch (const EMidiOutputError& e) {
    EXPECT_EQ(e.Text(), "MIDI output Device port:B not installed");
  }
  // The failed choice leaves the earlier one in place.
  EXPECT_EQ(out.DeviceID(), -1);
}

TEST_F(MidiOutputTest, TheDefaultOutputOpensDeviceZero) {
  TMidiOutput out;
  ASSERT_TRUE(out.Open());
  EXPECT_TRUE(out.IsOpen());
  // The default output keeps the id -1 but is opened as device 0.
  EXPECT_EQ(midi->Log(), Lines{"open out 0"});
  out.Close();
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(midi->OpenOutputs(0), 0);
}

TEST_F(MidiOutputTest, TheDeviceCannotBeChangedWhileOpen) {
  TMidiOutput out;
  out.SetDeviceID(1);
  ASSERT_TRUE(out.Open());
  out.SetDeviceID(0);
  // Both changes are ignored without an error, although device and name exist. To switch, the
  // output must be closed first.
  out.SetProductName("GM Synth");
  EXPECT_EQ(out.DeviceID(), 1);
}

TEST_F(MidiOutputTest, AFailedOpenLeavesTheOutputClosed) {
  midi->FailOpen(1, platform::midi::kErrAllocated);
  TMidiOutput out;
  out.SetDeviceID(1);
  // A failed open is told by the return value, whereas a failed send raises.
  EXPECT_FALSE(out.Open());
  EXPECT_FALSE(out.IsOpen());
}

TEST_F(MidiOutputTest, SendsGoToTheOpenDeviceAndNowhereWhileClosed) {
  TMidiOutput out;
  out.SetDeviceID(1);
  const uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  // Sends on a closed output are dropped without raising. They are missing from the expected list,
  // which starts with the sends after Open.
  out.PutShort(0x90, 60, 100);
  out.AllNotesOff();
  ASSERT_TRUE(out.Open());
  out.PutShort(0x90, 60, 100);
  // A program change has one data byte, so the third argument is left out and only C3 05 is sent.
  out.PutShort(0xC3, 5, 0);
  out.PutLong(sysex, sizeof sysex);
  out.AllNotesOff();
  Lines expected = {"90 3C 64", "C3 05", "F0 7E 7F 09 01 F7"};
  // Notes off is controller 123 with value 0, sent once per channel: B0 7B 00 up to BF 7B 00.
  for (int ch = 0; ch < 16; ++ch)
    expected.push_back(
        platform::midi::HexBytes(std::array<uint8_t, 3>{uint8_t(0xB0 + ch), 123, 0}.data(), 3));
  EXPECT_EQ(midi->Sent(1), expected);
}

TEST_F(MidiOutputTest, AFailedSendRaisesWithTheLayersText) {
  TMidiOutput out;
  out.SetDeviceID(1);
  ASSERT_TRUE(out.Open());
  midi->FailSends(1, platform::midi::kErrNoDevice);
  const std::string text = platform::midi::ErrorText(platform::midi::kErrNoDevice);
  const uint8_t bytes[] = {0xF0, 0xF7};
  // The failure set above stays in force, so each kind of send meets it in turn.
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    try {
      if (kind == 0) out.PutShort(0x90, 60, 100);
      if (kind == 1) out.PutLong(bytes, 2);
      if (kind == 2) out.AllNotesOff();
      ADD_FAILURE() << "no error";
    } catch (const EMidiOutputError& e) {
      EXPECT_EQ(e.Text().toStdString(), text);
    }
  }
}

TEST_F(MidiOutputTest, VolumeIsTheDevicesValue) {
  TMidiOutput out;
  out.SetDeviceID(1);
  // A closed output reads as volume 0, even for a device that has volume control.
  EXPECT_EQ(out.Volume(), 0u);
  ASSERT_TRUE(out.Open());
  out.SetVolume(0x12345678);
  EXPECT_EQ(out.Volume(), 0x12345678u);
  // Closing comes first because SetDeviceID has no effect on an open output.
  out.Close();
  out.SetDeviceID(0);
  ASSERT_TRUE(out.Open());
  EXPECT_EQ(out.Volume(), 0u) << "a device without volume control";
}

}  // namespace

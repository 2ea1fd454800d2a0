// Live MIDI input: what a MIDI keyboard sends, as the program plays and shows it.
#include <gtest/gtest.h>

#include <thread>

#include "shell/OnScreenKeyboard.h"
#include "tests/keyboard/KeyboardFixture.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace {

using Strings = std::vector<std::string>;

class LiveInput : public KeyboardFixture {
 protected:
  void SetUp() override {
    KeyboardFixture::SetUp();
    FormMain->TrVol[1] = 126;
    FormMain->TrVol[4] = 90;
    FormMain->Song.Settings.ch10Volume = 0x150;  // the low 8 bits, 0x50, are the velocity
    SetModes(false, false);
    SetUpChannel(3);
    sys->ClearSent();
    GetMidiIn().Open(0);
  }
  void SetUpChannel(int ch) {
    FormMain->SpinBoxCh->SetValue(ch);
    FormMain->DoChChange();
    FormMain->SyncLiveInput();
  }
  static void SetModes(bool channelSelect, bool velocity) {
    FormMain->BtnChSelect->Tag = channelSelect ? 1 : 0;
    FormMain->BtnVelocity->Tag = velocity ? 1 : 0;
    FormMain->SyncLiveInput();
  }
  // One message through the test input, as a keyboard on device 0 sends it.
  void Play(const std::vector<uint8_t>& bytes) {
    sys->Receive(0, bytes);
    Deliver();
  }
  static uint32_t KeyColor(int note) { return FormMain->Keys[note]->Color(); }
};

TEST_F(LiveInput, NotesSoundOnTheChannelAndWithTheVelocityTheModesChoose) {
  struct Case {
    bool channelSelect, velocity;
    std::vector<uint8_t> in;
    std::string out;
  };
  const Case cases[] = {
      {false, false, {0x90, 0x3C, 0x64}, "92 3C 7E"},  // FChannel 3, velocity of track 1
      {false, true, {0x90, 0x3C, 0x64}, "92 3C 64"},   // the velocity played
      {false, false, {0x93, 0x3D, 0x64}, "92 3D 5A"},  // velocity of track 4 on channel 3
      {true, false, {0x93, 0x3C, 0x64}, "93 3C 5A"},
      {true, false, {0x99, 0x24, 0x50}, "99 24 50"},  // channel 10: low byte of ch10Volume
      {true, false, {0x9B, 0x3C, 0x50}, "9B 3C 7E"},  // any other channel: 126
      {true, true, {0x9B, 0x3C, 0x21}, "9B 3C 21"},
  };
  for (const Case& c : cases) {
    SetModes(c.channelSelect, c.velocity);
    sys->ClearSent();
    Play(c.in);
    EXPECT_EQ(Sent(), Strings{c.out}) << c.out;
    EXPECT_EQ(FormMain->NoteNr, c.in[1]);
    EXPECT_EQ(KeyColor(c.in[1]), kKeyGrey) << c.out;
  }
}

TEST_F(LiveInput, NoteOffsAndSilentNoteOnsEndTheNoteWithReleaseVelocityZero) {
  Play({0x90, 0x3C, 0x64});
  ASSERT_EQ(KeyColor(60), kKeyGrey);
  Play({0x90, 0x3C, 0x00});
  EXPECT_EQ(KeyColor(60), kKeyWhite);
  Play({0x90, 0x3D, 0x64});
  Play({0x80, 0x3D, 0x40});
  EXPECT_EQ(KeyColor(61), kKeyBlack);
  EXPECT_EQ(Sent(), (Strings{"92 3C 7E", "82 3C 00", "92 3D 7E", "82 3D 00"}));
}

TEST_F(LiveInput, BendAndEveryControllerMoveTheMasterSlidersOfTheCurrentChannel) {
  Play({0xE5, 0x00, 0x7F});
  EXPECT_EQ(FormMain->TrackBarMPitch->Value(), -8064);
  EXPECT_EQ(Sent(), Strings{"E2 00 7F"});  // 8192 + 8064 = 16256 on FChannel 3
  Play({0xE0, 0x00, 0x40});
  EXPECT_EQ(FormMain->TrackBarMPitch->Value(), 0);
  for (uint8_t controller : {0x40, 0x01}) {
    FormMain->TrackBarMMod->SetValue(0);
    sys->ClearSent();
    Play({0xB0, controller, 0x7F});
    EXPECT_EQ(FormMain->TrackBarMMod->Value(), -16256);
    EXPECT_EQ(FormMain->Song.Settings.ChannelModulation(3), 16256);
    EXPECT_EQ(Sent(), (Strings{"B2 01 7F", "B2 21 00"}));
  }
}

TEST_F(LiveInput, OtherMessagesAndAClosingProgramChangeNothing) {
  Play({0xC0, 0x05});
  Play({0xFE});
  Play({0xF8});
  FormMain->WillCloseApp = true;
  Play({0x90, 0x3C, 0x64});
  FormMain->WillCloseApp = false;
  FormMain->ClosingRec = true;
  Play({0xE0, 0x00, 0x7F});
  FormMain->ClosingRec = false;
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(KeyColor(60), kKeyWhite);
  EXPECT_EQ(FormMain->TrackBarMPitch->Value(), 0);
}

TEST_F(LiveInput, NotesOutsideTheKeyboardSoundAndFillPendingCellsWhileNoteEntryRuns) {
  MakePending(0);
  MakePending(1407);
  FormMain->NoteEntryRunning = [] { return true; };
  Play({0x90, 0x10, 0x64});
  EXPECT_EQ(Sent(), Strings{"92 10 7E"});
  EXPECT_EQ(FormMain->NoteNr, 16);
  EXPECT_EQ(FormMain->Song.Cells.NoteNumber(0), 16);
  EXPECT_EQ(FormMain->Song.Cells.Color(1407), song::kLime);

  // Without note entry a played key only sounds and greys.
  MakePending(5);
  FormMain->NoteEntryRunning = [] { return false; };
  Play({0x90, 0x3D, 0x64});
  EXPECT_EQ(KeyColor(61), kKeyGrey);
  EXPECT_EQ(FormMain->Song.Cells.Color(5), song::kYellow);
  FormMain->NoteEntryRunning = nullptr;
}

TEST_F(LiveInput, EachKeyOperationWorksOnTheNoteOfItsOwnMessage) {
  MakePending(16);
  FormMain->NoteEntryRunning = [] { return true; };
  // Both messages arrive before the GUI thread runs either hand-over.
  sys->Receive(0, {0x90, 0x30, 0x64});
  sys->Receive(0, {0x90, 0x40, 0x64});
  Deliver();
  EXPECT_EQ(KeyColor(0x30), kKeyGrey);
  EXPECT_EQ(KeyColor(0x40), kKeyGrey);
  // The first note filled the cell, though the second had arrived before it was entered.
  EXPECT_EQ(FormMain->Song.Cells.NoteNumber(16), 0x30);
  EXPECT_EQ(FormMain->NoteNr, 0x40);
  FormMain->NoteEntryRunning = nullptr;
}

TEST_F(LiveInput, ADeviceErrorDropsTheMessageAndReleasesTheLock) {
  sys->FailSends(0, platform::midi::kErrNotReady);
  Play({0x90, 0x3C, 0x64});
  EXPECT_EQ(KeyColor(60), kKeyWhite);
  sys->FailSends(0, platform::midi::kOk);
  Play({0x90, 0x3C, 0x64});
  EXPECT_EQ(Sent(), Strings{"92 3C 7E"});
}

TEST_F(LiveInput, TwoDevicesPlayingAtOnceSendEveryNote) {
  GetMidiIn().Open(1);
  std::thread other([this] {
    for (int i = 0; i < 200; ++i) sys->Receive(1, {0x90, 0x40, 0x64});
  });
  for (int i = 0; i < 200; ++i) sys->Receive(0, {0x90, 0x3C, 0x64});
  other.join();
  Deliver();
  EXPECT_EQ(Sent().size(), 400u);
  EXPECT_EQ(FormMain->Keys[60]->Color(), kKeyGrey);
}

}  // namespace

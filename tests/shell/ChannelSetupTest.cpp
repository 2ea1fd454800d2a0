// Channel set-up, the master sliders and the volume sliders against a recording MIDI output.
#include <gtest/gtest.h>

#include "app/MainBlock.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stands in for a MIDI device by keeping each message as its own byte vector, so that tests can
// compare contents, order and number of messages.
class RecordingOut : public TXKMIDIOut {
 public:
  QString GetName() override { return QStringLiteral("recorder"); }
  std::vector<Bytes> sent;

 protected:
  void SendBytes(std::span<const uint8_t> data) override {
    // The span is only a view of the caller's bytes, so they are copied to outlast the call.
    sent.emplace_back(data.begin(), data.end());
  }
};

class ChannelSetup : public ::testing::Test {
 protected:
  // The windows are created once and shared, so slider positions and song settings carry over from
  // test to test. A test has to set whatever starting values it relies on.
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override {
    out = std::make_shared<RecordingOut>();
    // A new recorder for each test starts with an empty list, though the main window itself stays
    // the same.
    FormMain->FMidiOut.store(out);
  }
  // The main window outlives the fixture, so it must let go of this test's recorder here.
  void TearDown() override { FormMain->FMidiOut.store(nullptr); }
  void SetUpChannel(int ch) {
    FormMain->SpinBoxCh->SetValue(ch);
    FormMain->DoChChange();
  }
  std::shared_ptr<RecordingOut> out;
  ui::ScriptedDialogService dialogs;
};

// Controller 0x7B is All Notes Off. The messages run in channel order from 0xB0 to 0xBF, and the
// comparisons depend on that order.
std::vector<Bytes> AllNotesOff() {
  std::vector<Bytes> v;
  for (int ch = 0; ch < 16; ++ch) v.push_back({uint8_t(0xB0 + ch), 0x7B, 0x00});
  return v;
}

TEST_F(ChannelSetup, AChannelWithoutATrackGetsAFreshStateAndNothingIsStored) {
  SetUpChannel(1);
  const double volBefore = FormMain->TrackBarMVol->Value();
  out->sent.clear();
  SetUpChannel(7);
  // Channel 7 is 6 on the wire, hence 0xB6, 0xC6 and 0xE6. In order: reset all controllers,
  // program 0, the pitch wheel at its centre (0x40 * 128 = 8192), modulation coarse and fine at 0,
  // and pan 63. No volume message is among them, since the channel has no track bar to take one
  // from.
  std::vector<Bytes> expected = {{0xB6, 0x79, 0x00}, {0xC6, 0x00, 0x00}, {0xE6, 0x00, 0x40},
                                 {0xB6, 0x01, 0x00}, {0xB6, 0x21, 0x00}, {0xB6, 0x0A, 0x3F}};
  for (const Bytes& b : AllNotesOff()) expected.push_back(b);
  EXPECT_EQ(out->sent, expected);
  EXPECT_EQ(FormMain->FChannel, 7);
  EXPECT_EQ(FormMain->CBoxMInstr->ItemIndex(), 0);
  EXPECT_EQ(FormMain->TrackBarMVol->Value(), volBefore);

  // The pan slider still reaches the device on channel 7, but the pans stored for channels 1 to 4
  // and 10 must stay as they were.
  const song::TSettings before = FormMain->Song.Settings;
  FormMain->TrackBarMBal->SetValue(100);
  EXPECT_EQ(out->sent.back(), (Bytes{0xB6, 0x0A, 100}));
  for (int ch : {1, 2, 3, 4, 10})
    EXPECT_EQ(FormMain->Song.Settings.ChannelPan(ch), before.ChannelPan(ch));
}

TEST_F(ChannelSetup, AMelodicChannelShowsItsStoredValuesOnTheMasterSliders) {
  FormMain->CBoxInstrTr[2]->SetItemIndex(25);
  FormMain->Song.Settings.ChannelModulation(2) = 1620;
  FormMain->Song.Settings.ChannelPan(2) = 20;
  FormMain->TrackBarVol[2]->SetValue(90);
  // The walk ends on channel 2, so the set-up after the clear repeats a channel whose values the
  // master sliders already show.
  for (int ch = 16; ch >= 2; --ch) SetUpChannel(ch);
  out->sent.clear();
  SetUpChannel(2);
  EXPECT_EQ(FormMain->FChannel, 2);
  EXPECT_EQ(FormMain->iChInstr[2], 25);
  // The modulation and volume master sliders hold the negated value, so 1620 shows as -1620 and
  // volume 90 as -90. The pan slider keeps its sign.
  EXPECT_EQ(FormMain->TrackBarMMod->Value(), -1620);
  EXPECT_EQ(FormMain->TrackBarMMod->toolTip(), "10");
  EXPECT_EQ(FormMain->TrackBarMBal->Value(), 20);
  EXPECT_EQ(FormMain->TrackBarMVol->Value(), -90);
  EXPECT_EQ(FormMain->TrVol[2], 90);
  EXPECT_EQ(FormMain->TrackBarVol[2]->RoundedValue(), 90);
  // Program (built with a third byte 0), the explicit modulation (1620 = 12 * 128 + 84) and the
  // volume reach the device, the volume also when the master bar showed it already.
  EXPECT_NE(std::find(out->sent.begin(), out->sent.end(), Bytes{0xC1, 25, 0}), out->sent.end());
  EXPECT_NE(std::find(out->sent.begin(), out->sent.end(), Bytes{0xB1, 0x01, 12}), out->sent.end());
  EXPECT_NE(std::find(out->sent.begin(), out->sent.end(), Bytes{0xB1, 0x21, 84}), out->sent.end());
  EXPECT_NE(std::find(out->sent.begin(), out->sent.end(), Bytes{0xB1, 0x07, 90}), out->sent.end());
}

TEST_F(ChannelSetup, PitchSliderMapsItsRangeOntoTheWheel) {
  SetUpChannel(3);
  // The wheel value is 8192 minus the slider, sent low seven bits first. Slider 100 gives 8092 =
  // 63 * 128 + 28, so the bytes are 0x1C, 0x3F. At -8192 the result would be 16384, one past the
  // 14-bit range, and 16383 is sent instead.
  const std::pair<double, Bytes> cases[] = {
      {-8192, {0xE2, 0x7F, 0x7F}}, {8192, {0xE2, 0x00, 0x00}}, {100, {0xE2, 0x1C, 0x3F}}};
  for (const auto& [value, bytes] : cases) {
    FormMain->TrackBarMPitch->SetValue(value);
    EXPECT_EQ(out->sent.back(), bytes) << value;
  }
  // A click on the slider returns the wheel to its centre, 8192, sent as 0x00, 0x40.
  FormMain->TrackBarMPitchClick(FormMain->TrackBarMPitch);
  EXPECT_EQ(out->sent.back(), (Bytes{0xE2, 0x00, 0x40}));
}

TEST_F(ChannelSetup, MasterVolumeOfAMelodicChannelMovesThatTrackOnly) {
  SetUpChannel(2);
  const uint8_t tr1 = FormMain->TrVol[1];
  // Going through -100 first makes the step to -126 a real change, even if the bar stood at -126
  // before.
  FormMain->TrackBarMVol->SetValue(-100);
  FormMain->TrackBarMVol->SetValue(-126);
  EXPECT_EQ(FormMain->TrVol[2], 126);
  EXPECT_EQ(FormMain->TrackBarVol[2]->RoundedValue(), 126);
  EXPECT_EQ(out->sent.back(), (Bytes{0xB1, 0x07, 126}));
  // The tooltip is a percentage of 126, the top of the bar, so 126 shows as 100.
  EXPECT_EQ(FormMain->TrackBarMVol->toolTip(), "100");
  EXPECT_EQ(FormMain->TrVol[1], tr1);
}

TEST_F(ChannelSetup, AMutedTrackKeepsItsBarsAndItsChannelIsSilentUntilItIsUnmuted) {
  FormMain->TrackBarVol[2]->SetValue(100);
  FormMain->Song.Settings.melodic[2].mute = true;
  // Writing the mute flag into the settings recalculates nothing. The bar's change handler has to
  // run to derive the level in TrVol from the bar and the flag.
  FormMain->TrackBarAVolChange(FormMain->TrackBarVol[2]);
  ASSERT_EQ(FormMain->TrVol[2], 0);
  out->sent.clear();
  SetUpChannel(2);
  EXPECT_EQ(FormMain->TrackBarMVol->Value(), -100);
  EXPECT_EQ(FormMain->TrackBarVol[2]->RoundedValue(), 100);
  // The set-up sends the track's level, 0, and not the 100 that both bars still show.
  EXPECT_NE(std::find(out->sent.begin(), out->sent.end(), Bytes{0xB1, 0x07, 0}), out->sent.end());
  // Unmuted while another channel is selected.
  SetUpChannel(1);
  FormMain->Song.Settings.melodic[2].mute = false;
  FormMain->TrackBarAVolChange(FormMain->TrackBarVol[2]);
  EXPECT_EQ(FormMain->TrVol[2], 100);
  // The unmuted volume goes to the track's own channel (0xB1 for channel 2), although channel 1 is
  // selected.
  EXPECT_EQ(out->sent.back(), (Bytes{0xB1, 0x07, 100}));
}

TEST_F(ChannelSetup, NotesOffSilencesEveryChannel) {
  FormMain->BtnNotesOffClick(FormMain->BtnNotesOff);
  EXPECT_EQ(out->sent, AllNotesOff());
}

TEST_F(ChannelSetup, TrackVolumesFollowMuteAndSolo) {
  SetUpChannel(3);
  FormMain->TrackBarVol[3]->SetValue(63);
  EXPECT_EQ(FormMain->TrVol[3], 63);
  // 63 of 126 is half, so the tooltip reads 50.
  EXPECT_EQ(FormMain->TrackBarVol[3]->toolTip(), "50");
  EXPECT_EQ(FormMain->SelChVol, 63);
  EXPECT_EQ(FormMain->TrackBarMVol->Value(), -63);

  // A solo on a drum track silences the melodic tracks and the audio file as well. The flag is set
  // directly, so each level follows only when its bar's handler runs next.
  FormMain->Song.Settings.drum[5].solo = true;
  FormMain->TrackBarVol[2]->SetValue(100);
  FormMain->TrackBarVol[5]->SetValue(80);
  EXPECT_EQ(FormMain->TrVol[2], 0);
  EXPECT_EQ(FormMain->TrVol[5], 80);
  FormMain->TrackBarAVolChange(FormMain->TrackBarAVol);
  EXPECT_EQ(FormMain->AVol, 0.0);
  FormMain->Song.Settings.drum[5].solo = false;

  FormMain->Song.Settings.drum[9].mute = true;
  FormMain->TrackBarVol[9]->SetValue(50);
  EXPECT_EQ(FormMain->TrVol[9], 0);
  FormMain->Song.Settings.drum[9].mute = false;
  FormMain->TrackBarAVolChange(FormMain->TrackBarVol[9]);
  EXPECT_EQ(FormMain->TrVol[9], 50);

  // With the solo gone, the same handler call brings the audio volume back from 0 to what its bar
  // shows.
  FormMain->TrackBarAVolChange(FormMain->TrackBarAVol);
  EXPECT_DOUBLE_EQ(FormMain->AVol, 0.8);
  EXPECT_EQ(FormMain->TrackBarAVol->toolTip(), "80");
}

TEST_F(ChannelSetup, AVolumeChangeWhileAProjectOpensLeavesTheUndoTimerAlone) {
  FormMain->TimerChanging->SetEnabled(false);
  FormMain->WillOpenProj = true;
  // While a project opens, the change is still noted in WriteUndoProj, but the timer must not
  // start. The second value, 11, differs from 10 so that the bar changes again once the flag is
  // cleared.
  FormMain->TrackBarVol[6]->SetValue(10);
  EXPECT_TRUE(FormMain->WriteUndoProj);
  EXPECT_FALSE(FormMain->TimerChanging->Enabled());
  FormMain->WillOpenProj = false;
  FormMain->TrackBarVol[6]->SetValue(11);
  EXPECT_TRUE(FormMain->TimerChanging->Enabled());
}

}  // namespace

// The output object's bytes, note bookkeeping, device cache and release, through the
// recording MIDI system.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/midi/RecordingMidi.h"
#include "shell/midi/UnitMidiOut.h"

using platform::midi::RecordingMidiSystem;
using Strings = std::vector<std::string>;

namespace {

class MidiOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys = std::make_shared<RecordingMidiSystem>();
    sys->AddOut({"Synth"});
    sys->AddOut({"Port with volume", true});
    platform::midi::InstallSystem(sys);
    ResetMidiOutDeviceList();
  }
  void TearDown() override { ResetMidiOutDeviceList(); }

  bool LogHas(const std::string& line) const {
    const Strings log = sys->Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  std::shared_ptr<RecordingMidiSystem> sys;
};

struct BytesCase {
  const char* what;
  std::function<void(IXKMIDIOut&)> send;
  Strings bytes;
};

TEST_F(MidiOutTest, EveryOperationSendsItsBytes) {
  const TSingleNoteTuningData entry{60, {0x3C, 0x10, 0x20}};
  const std::vector<BytesCase> cases = {
      {"note on", [](IXKMIDIOut& o) { o.SendNoteOn(1, 60, 100); }, {"90 3C 64"}},
      {"note on ch 10", [](IXKMIDIOut& o) { o.SendNoteOn(10, 36, 90); }, {"99 24 5A"}},
      {"note off", [](IXKMIDIOut& o) { o.SendNoteOff(1, 60, 64); }, {"80 3C 40"}},
      {"all notes off", [](IXKMIDIOut& o) { o.SwitchAllNotesOff(10); }, {"B9 7B 00"}},
      {"program", [](IXKMIDIOut& o) { o.SendProgramChange(1, 5); }, {"C0 05"}},
      {"pitch centre", [](IXKMIDIOut& o) { o.SendPitchWheelChange(1, 8192); }, {"E0 00 40"}},
      {"pan", [](IXKMIDIOut& o) { o.SendPanChange(3, 64); }, {"B2 0A 40"}},
      {"volume", [](IXKMIDIOut& o) { o.SendChannelVolumeChange(1, 100); }, {"B0 07 64"}},
      {"reset controllers", [](IXKMIDIOut& o) { o.ResetAllControllers(1); }, {"B0 79 00"}},
      {"modulation HR",
       [](IXKMIDIOut& o) { o.SendModulationWheelChangeHR(1, 0x1FFF); },
       {"B0 01 3F", "B0 21 7F"}},
      {"HR 7", [](IXKMIDIOut& o) { o.SendControlChangeHR(1, 7, 16383); }, {"B0 07 7F", "B0 27 7F"}},
      {"HR 20: no LSB", [](IXKMIDIOut& o) { o.SendControlChangeHR(1, 20, 16383); }, {"B0 14 7F"}},
      {"select program",
       [](IXKMIDIOut& o) { o.SelectProgram(1, 129, 5); },
       {"B0 00 01", "B0 20 01", "C0 05"}},
      {"wheel -1", [](IXKMIDIOut& o) { o.SendPitchWheelPos(1, -1.0f); }, {"E0 00 00"}},
      {"wheel 0", [](IXKMIDIOut& o) { o.SendPitchWheelPos(1, 0.0f); }, {"E0 00 40"}},
      {"wheel +1", [](IXKMIDIOut& o) { o.SendPitchWheelPos(1, 1.0f); }, {"E0 7F 7F"}},
      {"wheel 0.5", [](IXKMIDIOut& o) { o.SendPitchWheelPos(1, 0.5f); }, {"E0 00 60"}},
      {"sustain on", [](IXKMIDIOut& o) { o.SwitchSustain(1, true); }, {"B0 40 7F"}},
      {"switch off", [](IXKMIDIOut& o) { o.SendSwitchChange(1, 64, false); }, {"B0 40 00"}},
      {"local control", [](IXKMIDIOut& o) { o.SwitchLocalControl(2, true); }, {"B1 7A 7F"}},
      {"all sound off", [](IXKMIDIOut& o) { o.SwitchAllSoundOff(1); }, {"B0 78 00"}},
      {"mono mode", [](IXKMIDIOut& o) { o.SwitchMonoModeOn(1, 4); }, {"B0 7E 04"}},
      {"poly mode", [](IXKMIDIOut& o) { o.SwitchPolyModeOn(1); }, {"B0 7F 00"}},
      {"expression", [](IXKMIDIOut& o) { o.SendExpressionChange(1, 1); }, {"B0 0B 01"}},
      {"channel pressure", [](IXKMIDIOut& o) { o.SendChannelPressure(1, 9); }, {"D0 09"}},
      {"key pressure", [](IXKMIDIOut& o) { o.SendPolyphonicKeyPressure(1, 60, 9); }, {"A0 3C 09"}},
      {"tuning, one entry",
       [&](IXKMIDIOut& o) {
         o.SendSingleNoteTuningChange(0x7F, 3, {&entry, 1});
       },
       {"F0 7F 7F 08 02 03 01 3C 3C 10 20 F7"}},
      {"tuning, no entry",
       [](IXKMIDIOut& o) { o.SendSingleNoteTuningChange(0x10, 3, {}); },
       {"F0 7F 10 08 02 03 00 F7"}},
      // Out-of-range values never reach the device as data bytes above 127.
      {"velocity clamped", [](IXKMIDIOut& o) { o.SendNoteOn(1, 60, 200); }, {"90 3C 7F"}},
      {"key dropped", [](IXKMIDIOut& o) { o.SendNoteOn(1, 128, 100); }, {}},
      {"controller dropped", [](IXKMIDIOut& o) { o.SendControlChange(1, 130, 1); }, {}},
      {"value clamped", [](IXKMIDIOut& o) { o.SendPanChange(1, 255); }, {"B0 0A 7F"}},
      {"program dropped", [](IXKMIDIOut& o) { o.SendProgramChange(1, 128); }, {}},
      {"wheel clamped", [](IXKMIDIOut& o) { o.SendPitchWheelChange(1, 20000); }, {"E0 7F 7F"}},
      {"wheel pos clamped", [](IXKMIDIOut& o) { o.SendPitchWheelPos(1, 3.0f); }, {"E0 7F 7F"}},
      {"raw bad data byte",
       [](IXKMIDIOut& o) {
         o.SendMessage(std::vector<uint8_t>{0x90, 0x80, 1});
       },
       {}},
      {"channel 0 not sent", [](IXKMIDIOut& o) { o.SendNoteOff(0, 60, 0); }, {}},
      {"channel 17 not sent", [](IXKMIDIOut& o) { o.SendPanChange(17, 1); }, {}},
  };
  auto out = GetMidiOutDevice(0);
  for (const auto& c : cases) {
    sys->ClearSent();
    c.send(*out);
    EXPECT_EQ(sys->Sent(0), c.bytes) << c.what;
  }
}

TEST_F(MidiOutTest, ShortMessagesArePackedAndLongOnesGoWhole) {
  auto out = GetMidiOutDevice(0);
  out->SendNoteOn(1, 60, 100);
  out->SendProgramChange(1, 5);
  out->SendMessage(std::vector<uint8_t>{0xF0, 0x01, 0x02, 0xF7});
  EXPECT_TRUE(LogHas("out 0 short 00643C90"));
  EXPECT_TRUE(LogHas("out 0 short 000005C0"));
  EXPECT_TRUE(LogHas("out 0 long F0 01 02 F7"));
}

TEST_F(MidiOutTest, TuningWithMoreThan127EntriesIsSplit) {
  auto out = GetMidiOutDevice(0);
  std::vector<TSingleNoteTuningData> entries(128);
  out->SendSingleNoteTuningChange(0, 0, entries);
  const Strings sent = sys->Sent(0);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].substr(0, 20), "F0 7F 00 08 02 00 7F");
  EXPECT_EQ(sent[1], "F0 7F 00 08 02 00 01 00 00 00 00 F7");
}

TEST_F(MidiOutTest, RunningStatusLeavesOutRepeatedStatus) {
  auto out = GetMidiOutDevice(0);
  out->SetRunningStatusEnabled(true);
  out->SendNoteOn(1, 60, 100);
  out->SendNoteOn(1, 60, 100);
  out->SendNoteOn(2, 60, 100);
  EXPECT_EQ(out->GetMIDIStatus(), 0x91);
  out->SetRunningStatusEnabled(true);  // clears the status: the next message goes whole
  out->SendNoteOn(2, 61, 100);
  EXPECT_EQ(sys->Sent(0), (Strings{"90 3C 64", "3C 64", "91 3C 64", "91 3D 64"}));
}

TEST_F(MidiOutTest, NoteSetsFollowWhatWasSent) {
  auto out = GetMidiOutDevice(0);
  out->SendNoteOn(1, 60, 100);
  out->SendNoteOn(1, 64, 0);  // a note-on with velocity 0 still counts as sounding
  EXPECT_TRUE(out->NoteIsOn(1, 60));
  EXPECT_TRUE(out->NoteIsOn(1, 64));
  EXPECT_FALSE(out->NoteIsOn(1, 200));
  EXPECT_FALSE(out->NoteIsOn(0, 60));
  out->SendNoteOff(1, 64, 64);
  out->SendNoteOff(1, 70, 64);  // not in the set: still sent
  TMIDINotes expected;
  expected.set(60);
  EXPECT_EQ(out->GetActiveNotes(1), expected);
  out->SwitchAllSoundOff(1);
  EXPECT_TRUE(out->NoteIsOn(1, 60));
  sys->ClearSent();
  out->SwitchAllNotesOff(1);
  EXPECT_EQ(sys->Sent(0), Strings{"B0 7B 00"});
  EXPECT_TRUE(out->GetActiveNotes(1).none());
  out->SendNoteOn(2, 60, 1);
  out->SwitchOmniModeOn(2);
  EXPECT_TRUE(out->GetActiveNotes(2).none());
}

TEST_F(MidiOutTest, ValidatingOperationsRefuseBadChannels) {
  auto out = GetMidiOutDevice(0);
  out->SendNoteOn(1, 60, 100);
  sys->ClearSent();
  for (TMIDIChannel ch : {0, 17}) {
    const std::string text = "Invalid MIDI channel number (" + std::to_string(ch) + ")";
    try {
      out->SwitchAllNotesOff(ch);
      ADD_FAILURE() << "no exception for channel " << int{ch};
    } catch (const EXKMIDIError& e) {
      EXPECT_EQ(e.what(), text);
    }
    EXPECT_THROW(out->GetActiveNotes(ch), EXKMIDIError);
    EXPECT_THROW(out->SwitchActiveNotesOff(ch), EXKMIDIError);
  }
  EXPECT_NO_THROW(ValidateMidiChannel(1));
  EXPECT_NO_THROW(ValidateMidiChannel(16));
  EXPECT_TRUE(sys->Sent(0).empty());
  EXPECT_TRUE(out->NoteIsOn(1, 60));
}

TEST_F(MidiOutTest, FailedSendRaisesAndKeepsBookkeeping) {
  auto out = GetMidiOutDevice(0);
  out->SendNoteOn(1, 60, 100);
  sys->FailSends(0, platform::midi::kErrNoDevice);
  EXPECT_THROW(out->SendNoteOn(1, 62, 100), EXKMIDIError);
  EXPECT_THROW(out->SendNoteOff(1, 60, 0), EXKMIDIError);
  EXPECT_THROW(out->SwitchAllNotesOff(1), EXKMIDIError);
  EXPECT_FALSE(out->NoteIsOn(1, 62));
  EXPECT_TRUE(out->NoteIsOn(1, 60));
  EXPECT_EQ(out->GetMIDIStatus(), 0x90);
  sys->FailSends(0, 999);
  try {
    out->SendPanChange(1, 1);
    ADD_FAILURE();
  } catch (const EXKMIDIError& e) {
    EXPECT_STREQ(e.what(), "Unknown MIDI-Out error No. 999");
  }
  EXPECT_EQ(MidiOutErrorText(platform::midi::kErrNoDevice).toStdString(),
            platform::midi::ErrorText(platform::midi::kErrNoDevice));
}

TEST_F(MidiOutTest, OneObjectPerDeviceUntilTheLastReferenceGoes) {
  auto a = GetMidiOutDevice(0);
  auto b = GetMidiOutDevice(0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(sys->OpenOutputs(0), 1);
  a->SendNoteOn(10, 36, 100);
  a->SendNoteOn(1, 64, 100);
  a->SendNoteOn(1, 60, 100);
  sys->ClearSent();
  a.reset();
  EXPECT_EQ(sys->OpenOutputs(0), 1);
  b.reset();
  EXPECT_EQ(sys->Sent(0), (Strings{"80 3C 7F", "80 40 7F", "89 24 7F"}));
  EXPECT_EQ(sys->OpenOutputs(0), 0);
  EXPECT_EQ(sys->Log().back(), "close out 0");

  sys->ClearSent();
  auto c = GetMidiOutDevice(0);
  EXPECT_EQ(sys->OpenOutputs(0), 1);
  EXPECT_TRUE(c->GetActiveNotes(1).none());
  c.reset();
  EXPECT_TRUE(sys->Sent(0).empty());  // nothing sounding: nothing sent
}

TEST_F(MidiOutTest, LastReleaseOnAnotherThreadAndFailingNoteOffsStillClose) {
  auto out = GetMidiOutDevice(1);
  out->SendNoteOn(1, 60, 100);
  out->SendNoteOn(2, 60, 100);
  sys->FailSends(1, platform::midi::kErrNoDevice);
  std::thread([o = std::move(out)]() mutable { o.reset(); }).join();
  EXPECT_EQ(sys->OpenOutputs(1), 0);
  const Strings log = sys->Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "out 1 short 007F3C80"), 1);  // channel 1
  EXPECT_EQ(std::count(log.begin(), log.end(), "out 1 short 007F3C81"), 1);  // channel 2
  EXPECT_EQ(log.back(), "close out 1");
}

TEST_F(MidiOutTest, SelectingTheNewDeviceBeforeDroppingTheOldSilencesTheOld) {
  std::atomic<std::shared_ptr<IXKMIDIOut>> field{GetMidiOutDevice(0)};
  field.load()->SendNoteOn(1, 60, 100);
  field.store(GetMidiOutDevice(0));  // same device: same object, nothing sent
  EXPECT_TRUE(field.load()->NoteIsOn(1, 60));
  field.store(GetMidiOutDevice(1));
  EXPECT_EQ(sys->Sent(0).back(), "80 3C 7F");
  EXPECT_EQ(sys->OpenOutputs(0), 0);
  EXPECT_EQ(sys->OpenOutputs(1), 1);
}

TEST_F(MidiOutTest, FailedOpenLeavesEverythingAsItWas) {
  auto first = GetMidiOutDevice(0);
  sys->FailOpen(1, platform::midi::kErrAllocated);
  try {
    GetMidiOutDevice(1);
    ADD_FAILURE();
  } catch (const EXKMIDIError& e) {
    EXPECT_EQ(e.what(), platform::midi::ErrorText(platform::midi::kErrAllocated));
  }
  EXPECT_THROW(GetMidiOutDevice(2), EXKMIDIError);  // beyond the list
  EXPECT_EQ(GetMidiOutDevice(0), first);
  EXPECT_EQ(sys->OpenOutputs(1), 0);
}

TEST_F(MidiOutTest, ListKeepsIdsWhenCapabilitiesFail) {
  sys->AddOut({"Broken", false, platform::midi::kErrNoDriver});
  sys->AddOut({"A name much longer than thirty-two characters"});
  ResetMidiOutDeviceList();
  const QStringList names = MidiOutDeviceList();
  ASSERT_EQ(names.size(), 4);
  EXPECT_EQ(names[2], QString());
  EXPECT_EQ(names[3], QStringLiteral("A name much longer than thirty-t"));
  EXPECT_EQ(GetMidiOutDevice(3)->GetName(), names[3]);
  EXPECT_THROW(GetMidiOutDevice(2), EXKMIDIError);
}

TEST_F(MidiOutTest, MapperOpensTheDefaultDeviceAndIsCachedThere) {
  auto viaMapper = GetMidiOutDevice(MIDI_MAPPER);
  EXPECT_EQ(GetMidiOutDevice(0), viaMapper);
  EXPECT_EQ(GetMidiOutDevice(MIDI_MAPPER), viaMapper);
  EXPECT_EQ(sys->OpenOutputs(0), 1);
}

TEST_F(MidiOutTest, StereoVolumeIsSetOnlyWhenItChangesAndTheDeviceHasOne) {
  auto withVolume = GetMidiOutDevice(1);
  withVolume->SetVolume(65535);
  EXPECT_FALSE(LogHas("out 1 volume FFFFFFFF"));
  withVolume->SetVolume(32768);
  EXPECT_TRUE(LogHas("out 1 volume 80008000"));
  withVolume->SetChannelVolume(scLeft, 0);
  EXPECT_EQ(sys->Volume(1), 0x80000000u);
  EXPECT_EQ(withVolume->GetChannelVolume(scRight), 0x8000);
  EXPECT_EQ(withVolume->GetVolume(), 0);

  auto without = GetMidiOutDevice(0);
  without->SetVolume(32768);
  EXPECT_FALSE(LogHas("out 0 volume 80008000"));
  EXPECT_EQ(without->GetVolume(), 32768);  // stored, though the device has none
}

TEST_F(MidiOutTest, CallsFromSeveralThreadsNeverInterleave) {
  auto out = GetMidiOutDevice(0);
  auto play = [&](TMIDIChannel ch) {
    for (int i = 0; i < 500; ++i) {
      out->SendNoteOn(ch, 60, 100);
      out->SendControlChangeHR(ch, 7, 0x3FFF);
      out->SendNoteOff(ch, 60, 0);
    }
  };
  std::thread t1(play, 1), t2(play, 2);
  t1.join();
  t2.join();
  const Strings sent = sys->Sent(0);
  ASSERT_EQ(sent.size(), 4000u);
  for (size_t i = 0; i < sent.size(); ++i) {
    if (sent[i].rfind("B0 07", 0) == 0) {
      EXPECT_EQ(sent[i + 1], "B0 27 7F");
    }
    if (sent[i].rfind("B1 07", 0) == 0) {
      EXPECT_EQ(sent[i + 1], "B1 27 7F");
    }
  }
  EXPECT_TRUE(out->GetActiveNotes(1).none());
  EXPECT_TRUE(out->GetActiveNotes(2).none());
}

TEST(MidiTypesTest, NoteNamesAndTuningWord) {
  const std::pair<int, const char*> names[] = {{60, "C3"},  {61, "C#3"}, {0, "C-2"}, {11, "B-2"},
                                               {12, "C-1"}, {24, "C0"},  {127, "G8"}};
  for (auto [note, name] : names) EXPECT_EQ(MidiNoteName(note), QString::fromLatin1(name));
  TSingleNoteTuningData d;
  d.SetDWord(0x44332211);
  EXPECT_EQ(d.Key, 0x11);
  EXPECT_EQ(d.Frequency[2], 0x44);
  EXPECT_EQ(d.DWord(), 0x44332211u);
}

}  // namespace

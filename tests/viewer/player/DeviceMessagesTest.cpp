// The device set-up messages byte for byte, as the messages the output gets ("long" ones are
// sent as one buffer each), and the reports of an instrument assignment.
#include <gtest/gtest.h>

#include <functional>

#include "tests/viewer/player/PlayerHarness.h"

namespace {

using namespace player_test;
using Lines = std::vector<std::string>;

// The log lines of output 0 without the "out 0 " in front.
Lines Log(const platform::midi::RecordingMidiSystem& midi) {
  Lines out;
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix;
  // the prefix is six characters long, which is what substr cuts off.
  for (const std::string& line : midi.Log())
    if (line.rfind("out 0 ", 0) == 0) out.push_back(line.substr(6));
  return out;
}

// Patches count from 1, so Instrument(1, 0) is sent as program 0.
TInstrument Instrument(int patch, int bank) {
  return {static_cast<uint8_t>(patch), static_cast<uint8_t>(bank), QStringLiteral("x")};
}

struct DeviceCase {
  const char* name;
  std::function<void(TMidiDriver&)> run;
  Lines sent;
};

TEST(DeviceMessagesTest, ByteTable) {
  // In the master volume case the second argument goes out first, 21 before 50, and the first is
  // then repeated as an NRPN value. Each NRPN is five controller messages: 63 and 62 select the
  // parameter, 06 sets the value, and 64 and 65 with 7F deselect it, so that a later data entry
  // changes nothing.
  const std::vector<DeviceCase> cases = {
      {"reset GM", [](TMidiDriver& d) { d.ResetDevice(GM); }, {"F0 7E 7F 09 01 F7"}},
      {"reset GM2", [](TMidiDriver& d) { d.ResetDevice(GM2); }, {"F0 7E 7F 09 03 F7"}},
      {"reset GS, 11 bytes",
       [](TMidiDriver& d) { d.ResetDevice(GS); },
       {"F0 41 10 42 12 40 00 7F 00 41 F7"}},
      {"reset in another mode", [](TMidiDriver& d) { d.ResetDevice(TMIDIMode(3)); }, {}},
      {"master volume",
       [](TMidiDriver& d) { d.SetMasterVolume(0x50, 0x21); },
       {"F0 7F 7F 04 01 21 50 F7", "B0 63 58", "B0 62 70", "B0 06 50", "B0 64 7F", "B0 65 7F"}},
      {"NRPN",
       [](TMidiDriver& d) { d.PostNRPN(1, 8, 0x40); },
       {"B0 63 01", "B0 62 08", "B0 06 40", "B0 64 7F", "B0 65 7F"}},
      {"faders by type",
       [](TMidiDriver& d) {
         // The six types become controllers 7, 10, 11, 91, 93 and 94, each with the value 100 =
         // 0x64 on channel index 3.
         for (TFaderType f : {ftVolume, ftPan, ftExpression, ftReverb, ftChorus, ftDelay})
           d.SetChannelFader(3, 100, f);
       },
       {"B3 07 64", "B3 0A 64", "B3 0B 64", "B3 5B 64", "B3 5D 64", "B3 5E 64"}},
      {"GM2 assignment on channel 10",
       [](TMidiDriver& d) {
         // Channel index 9 gets bank 78 00; the bank 5 that was asked for is not used there.
         d.ResetDevice(GM2);
         d.AssignInstrument(9, Instrument(1, 5));
       },
       {"F0 7E 7F 09 03 F7", "B9 00 78", "B9 20 00", "C9 00"}},
      {"GM2 assignment on a melodic channel",
       [](TMidiDriver& d) {
         // On other channels the high bank byte is 79 and the given bank goes into controller
         // 0x20. Patch 41 is sent as 40 = 0x28.
         d.ResetDevice(GM2);
         d.AssignInstrument(2, Instrument(41, 5));
       },
       {"F0 7E 7F 09 03 F7", "B2 00 79", "B2 20 05", "C2 28"}},
      {"GS assignment",
       [](TMidiDriver& d) {
         // Here the bank goes into controller 0 and no controller 0x20 follows.
         d.ResetDevice(GS);
         d.AssignInstrument(0, Instrument(1, 8));
       },
       {"F0 41 10 42 12 40 00 7F 00 41 F7", "B0 00 08", "C0 00"}},
      {"GM assignment has no bank",
       [](TMidiDriver& d) { d.AssignInstrument(15, Instrument(128, 8)); },
       {"CF 7F"}},
      {"the percussion entry's patch 129 sends nothing",
       [](TMidiDriver& d) {
         // Patches 129 and 0 lie outside 1 to 128 and would give program 128 or -1, which no data
         // byte can hold, so the reset is all that goes out.
         d.ResetDevice(GM2);
         d.AssignInstrument(9, Instrument(129, 0));
         d.AssignInstrument(1, Instrument(0, 0));
       },
       {"F0 7E 7F 09 03 F7"}},
      {"a channel above 15 sends nothing",
       [](TMidiDriver& d) { d.AssignInstrument(16, Instrument(1, 0)); },
       {}},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new driver for each case, so the mode that one case sets does not change the bank messages
    // of the next.
    Harness h;
    c.run(*h.driver);
    EXPECT_EQ(h.Sent(), c.sent);
  }
}

TEST(DeviceMessagesTest, SequencesGoAsLongMessagesAndFadersAndAssignmentsAsShortOnes) {
  Harness h;
  // Drops what was logged while the harness was set up.
  h.midi->ClearLog();
  h.driver->PostNRPN(1, 2, 3);
  h.driver->SetChannelFader(0, 1, ftPan);
  h.driver->AssignInstrument(0, Instrument(3, 0));
  // A short message is logged as one hexadecimal number with the status in its lowest byte:
  // 00010AB0 is B0 0A 01, pan 1 on the first channel. Patch 3 gives 000002C0.
  EXPECT_EQ(Log(*h.midi), (Lines{"long B0 63 01", "long B0 62 02", "long B0 06 03", "long B0 64 7F",
                                 "long B0 65 7F", "short 00010AB0", "short 000002C0"}));
}

TEST(DeviceMessagesTest, TheResetStoresTheModeWhateverItIs) {
  Harness h;
  EXPECT_EQ(h.driver->MidiMode(), GM);
  h.driver->ResetDevice(GS);
  EXPECT_EQ(h.driver->MidiMode(), GS);
  // The value is kept although no reset message exists for such a mode.
  h.driver->ResetDevice(TMIDIMode(7));
  EXPECT_EQ(h.driver->MidiMode(), TMIDIMode(7));
  // A mode outside the three assigns without bank messages.
  h.midi->ClearSent();
  h.driver->AssignInstrument(4, Instrument(2, 9));
  // Patch 2 goes out as program 1 and the bank 9 is dropped.
  EXPECT_EQ(h.Sent(), Lines{"C4 01"});
}

TEST(DeviceMessagesTest, EachMessageOfAnAssignmentIsReportedAtOnce) {
  Harness h;
  h.driver->ResetDevice(GM2);
  // Reported while the assignment runs, before the event queue is delivered.
  h.driver->AssignInstrument(9, Instrument(1, 0));
  // The reset leaves no report, and the program change is filled up to three bytes with 00.
  EXPECT_EQ(h.window.Lines(), (Lines{"event 0 B9 00 78", "event 0 B9 20 00", "event 0 C9 00 00"}));
}

}  // namespace

/*
 * Checks the texts that stand for MIDI numbers by sampling entries at the edges of the named
 * ranges instead of comparing whole tables. Numbers inside a table are read by indexing it
 * directly; numbers past its end go through the lookup functions that take one number, which fall
 * back to a filler text. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "midiexport/sequence/text/MidiNames.h"

namespace {

using namespace midiseq;

// The named drum keys are pinned from both sides: 25 and 87 have names, while their neighbours 24
// and 88 read Undefined.
TEST(NameTables, EdgesAndSpellings) {
  EXPECT_EQ(GMProgramNames()[0], "Acoustic Grand Piano");
  EXPECT_EQ(GMProgramNames()[77], "Skakuhachi");
  EXPECT_EQ(GMProgramNames()[127], "Gunshot");
  EXPECT_EQ(DrumSetNames()[0], "Standard");
  EXPECT_EQ(DrumSetNames()[1], "Unknown");
  EXPECT_EQ(DrumSetNames()[25], "TR-808");
  EXPECT_EQ(DrumSetNames()[127], "CM-64/CM-32L");
  EXPECT_EQ(DrumKeyNames()[24], "Undefined");
  EXPECT_EQ(DrumKeyNames()[25], "Snare Roll");
  EXPECT_EQ(DrumKeyNames()[35], "Acoustic Bass Drum");
  EXPECT_EQ(DrumKeyNames()[81], "Open Triangle");
  EXPECT_EQ(DrumKeyNames()[87], "Open Surdo");
  EXPECT_EQ(DrumKeyNames()[88], "Undefined");
  EXPECT_EQ(DrumKeyNames()[127], "Undefined");
}

// Controllers 32 to 63 take the name of the controller 32 below them: 42 is 32 + 10 and reads
// Panning LSB. An unnamed one shows its own number in hexadecimal, so 41 gives 29 and not the 09
// of its other half.
TEST(NameTables, ControllersWithTheirLsbHalfAndUnnamedNumbers) {
  const std::pair<int, const char*> cases[] = {{0, "Bank Select"},
                                               {9, "Undefined [09]"},
                                               {14, "Undefined [0E]"},
                                               {32, "Bank Select LSB"},
                                               {41, "Undefined [29] LSB"},
                                               {42, "Panning LSB"},
                                               {51, "General Purpose 4 LSB"},
                                               {63, "Undefined [3F] LSB"},
                                               {64, "Sustain SW"},
                                               {66, "Sustenuto Pedal SW"},
                                               {71, "Harmonique SW"},
                                               {115, "Undefined [73]"},
                                               {116, "Loop Start (XMI)"},
                                               {127, "Poly Mode On"}};
  for (auto [n, name] : cases) EXPECT_EQ(ControllerNames()[size_t(n)], name) << n;
}

// System messages are indexed by the low four bits of the status, so 0 is F0, 7 is F7 and 15 is
// FF. Their filler therefore shows one hexadecimal digit, while a meta type shows two.
TEST(NameTables, SystemMessagesAndMetaEvents) {
  EXPECT_EQ(SystemMessageNames()[0], "Exclusive");
  EXPECT_EQ(SystemMessageNames()[4], "Undefined [4]");
  EXPECT_EQ(SystemMessageNames()[7], "End of SysEx (EOX)");
  EXPECT_EQ(SystemMessageNames()[13], "Undefined [D]");
  EXPECT_EQ(SystemMessageNames()[15], "Meta Event");
  EXPECT_EQ(MetaEventNames()[0x08], "Undefined [08]");
  EXPECT_EQ(MetaEventNames()[0x2F], "End Of Track");
  EXPECT_EQ(MetaEventNames()[0x7E], "Undefined [7E]");
  EXPECT_EQ(MetaEventNames()[0x7F], "Sequencer-Specific");
}

// A byte past a table reads as the table's unnamed entries do.
TEST(NameTables, LookupsPastTheTablesStayInside) {
  EXPECT_EQ(ControllerName(200), "Undefined [C8]");
  EXPECT_EQ(MetaEventName(0x80), "Undefined [80]");
  EXPECT_EQ(GMProgramName(128), "");
  EXPECT_EQ(DrumSetName(200), "Unknown");
  EXPECT_EQ(DrumKeyName(128), "Undefined");
}

// The octave is the key divided by 12 with nothing subtracted: 127 is 10 * 12 + 7, hence G10. Keys
// above 127 are named by the same rule, 255 being 21 * 12 + 3.
TEST(KeyNames, MiddleCInOctaveFive) {
  const std::pair<int, const char*> cases[] = {
      {0, "C0"}, {60, "C5"}, {61, "C#5"}, {127, "G10"}, {255, "D#21"}};
  for (auto [key, name] : cases) EXPECT_EQ(GetNoteName(key), name) << key;
}

}  // namespace

// The converter from the AdLib MDI profile to the Standard MIDI profile.
#include <gtest/gtest.h>

#include "tests/midiexport/ModelFixture.h"
#include "tests/midiexport/MusEventText.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;
using Lines = std::vector<std::string>;

// An AdLib command in a SysEx event, or in a sequencer-specific event when `meta`.
Command AdLib(uint8_t code, uint8_t argument, std::vector<uint8_t> extra = {}, bool meta = false,
              uint64_t ticks = 0) {
  Command e = Ev(meta ? "FF 7F" : "F0");
  e.Ticks = ticks;
  e.DataArray = {0x00, 0x00, 0x3F, 0x00, code, argument};
  e.DataArray.insert(e.DataArray.end(), extra.begin(), extra.end());
  e.Len = e.DataArray.size();
  return e;
}

std::vector<uint8_t> Timbre(uint8_t fill) {
  return std::vector<uint8_t>(28, fill);
}

void LoadMdi(MidiFileModel& m, std::vector<std::vector<Command>> tracks) {
  OpenSong(m);
  m.Chunks.clear();
  for (auto& events : tracks) m.Chunks.push_back({QByteArray(), std::move(events)});
  m.EventProfile = m.ViewProfile = "mdi";
  m.Log.clear();
}

TEST(ConvertMdiMid, TimbresBecomeProgramsNumberedByFirstAppearance) {
  MidiFileModel m;
  LoadMdi(m,
          {{AdLib(1, 0, Timbre(1), false, 5), AdLib(1, 1, Timbre(2), true), AdLib(1, 2, Timbre(1)),
            AdLib(1, 16, Timbre(3)), AdLib(1, 3, Timbre(3)), Ev("FF 7F 00 00 3F 01 01 03")}});
  m.ConvertEvents("mid");
  const Lines shown = Show(m.Chunks[0].Data);
  EXPECT_EQ(Lines(shown.begin(), shown.begin() + 3), (Lines{"5:C0 00", "0:C1 01", "0:C2 00"}));
  EXPECT_EQ(m.Chunks[0].Data[3].Status, 0xF0);  // voice 16: no voice, left as it is
  EXPECT_EQ(shown[4], "0:C3 02");
  EXPECT_EQ(shown[5], "0:FF 7F 00 00 3F 01 01 03");  // not an AdLib command
  EXPECT_EQ(shown[6], "0:FF 2F");                    // the end of track is added
  EXPECT_TRUE(m.Chunks[0].Data[0].DataArray.empty());
  EXPECT_EQ(m.Chunks[0].Data[0].Len, 0u);
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_EQ(m.Log, (QStringList{"[*] Converting AdLib MDI to Standard MIDI...",
                                "[+] Track #0: 7 events converted.", "[+] Done."}));

  // The list is kept for the whole conversion; the 129th timbre wraps to program 0.
  std::vector<Command> first, second;
  for (int i = 0; i < 128; ++i) first.push_back(AdLib(1, 0, Timbre(uint8_t(i))));
  second = {AdLib(1, 4, Timbre(200)), AdLib(1, 5, Timbre(127))};
  LoadMdi(m, {first, second});
  m.Convert_MDI_MID();
  EXPECT_EQ(m.Chunks[0].Data[127].BParm1, 127);
  EXPECT_EQ(Show(m.Chunks[1].Data), (Lines{"0:C4 00", "0:C5 7F", "0:FF 2F"}));
}

TEST(ConvertMdiMid, ShortTimbresAndRhythmVoicesAreRemovedWithTheirDelays) {
  MidiFileModel m;
  LoadMdi(m, {{AdLib(1, 0, std::vector<uint8_t>(27, 1), false, 3), AdLib(2, 1, {}, false, 4),
               AdLib(1, 7, Timbre(1), false, 5), AdLib(1, 5, Timbre(1), false, 6), Ev("1:96 24 64"),
               Ev("0:FF 2F")},
              {AdLib(1, 10, Timbre(2), true, 2), Ev("2:96 24 64"), AdLib(2, 0),
               AdLib(1, 7, Timbre(2)), Ev("3:96 24 64")}});
  m.Convert_MDI_MID();
  // Rhythm mode carries over into the next track until a command ends it.
  EXPECT_EQ(Show(m.Chunks[0].Data), (Lines{"18:C5 00", "1:B6 07 64", "0:99 23 7F", "0:FF 2F"}));
  EXPECT_EQ(Show(m.Chunks[1].Data),
            (Lines{"4:B6 07 64", "0:99 23 7F", "0:C7 01", "3:96 24 7F", "0:FF 2F"}));
}

TEST(ConvertMdiMid, ABendRangeCommandSetsTheRangeOnEveryVoiceInItsPlace) {
  struct RangeCase {
    uint8_t range;
    bool rhythm;
    size_t controllers;
  };
  for (const RangeCase& c : {RangeCase{2, false, 45}, RangeCase{2, true, 30},
                             RangeCase{1, false, 0}, RangeCase{0, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.range) + (c.rhythm ? " rhythm" : ""));
    MidiFileModel m;
    std::vector<Command> events = {Ev("4:90 3C 64"), AdLib(3, c.range, {}, false, 9),
                                   Ev("2:80 3C 00"), Ev("0:FF 2F")};
    if (c.rhythm) events.insert(events.begin(), AdLib(2, 1));
    LoadMdi(m, {events});
    m.Convert_MDI_MID();
    const Lines shown = Show(m.Chunks[0].Data);
    ASSERT_EQ(shown.size(), 4 + c.controllers);
    EXPECT_EQ(Lines(shown.begin(), shown.begin() + 2), (Lines{"4:B0 07 64", "0:90 3C 7F"}));
    if (c.controllers) {
      EXPECT_EQ(Lines(shown.begin() + 2, shown.begin() + 7),
                (Lines{"9:B0 64 00", "0:B0 65 00", "0:B0 06 02", "0:B0 64 7F", "0:B0 65 7F"}));
      EXPECT_EQ(shown[1 + c.controllers], c.rhythm ? "0:B5 65 7F" : "0:B8 65 7F");
    }
    // The walk goes on after the controllers: the note-off is converted.
    EXPECT_EQ(shown[2 + c.controllers], c.controllers ? "2:90 3C 00" : "11:90 3C 00");
  }
}

TEST(ConvertMdiMid, NotesEndByKeyAndVolumesMoveIntoControllers) {
  MidiFileModel m;
  LoadMdi(m, {Evs({"3:81 3C 00", "1:90 3C 64", "2:80 00 00", "1:80 3C 00", "0:90 40 50",
                   "5:80 40 50", "0:91 41 00", "1:81 41 00", "0:D1 50", "2:D1 50", "0:D1 30",
                   "0:A0 3C 10", "0:B0 0A 40", "0:C0 04", "0:E0 00 40", "0:FF 2F"})});
  m.Convert_MDI_MID();
  EXPECT_EQ(Show(m.Chunks[0].Data),
            (Lines{// an orphan note-off goes, its delay passed on
                   "4:B0 07 64", "0:90 3C 7F",
                   // a note-off with key 0 takes the key of the channel's last note
                   "2:90 3C 00",
                   // after which the channel has no sounding note
                   "1:B0 07 50", "0:90 40 7F", "5:90 40 00",
                   // a note-on of velocity 0 ends the channel's note, so its note-off goes
                   "0:91 41 00", "1:B1 07 50", "2:B1 07 30", "0:A0 3C 10", "0:B0 0A 40", "0:C0 04",
                   "0:E0 00 40", "0:FF 2F"}));
}

TEST(ConvertMdiMid, WithoutAnInitialTempoNothingChanges) {
  MidiFileModel m;
  LoadMdi(m, {{Ev("0:90 3C 64"), AdLib(2, 1)}, {}});
  m.SongVars.DelVar(QStringLiteral("InitTempo"));
  const midiseq::ChunkList before = m.Chunks;
  m.Convert_MDI_MID();
  EXPECT_EQ(m.Chunks, before);
  EXPECT_EQ(m.Log.last(), "[-] Initial Tempo is not defined.");

  // An empty track gets its end; the song variables stay as they are.
  LoadMdi(m, {{}});
  const auto vars = m.SongVars.Rows();
  m.Convert_MDI_MID();
  EXPECT_EQ(Show(m.Chunks[0].Data), (Lines{"0:FF 2F"}));
  EXPECT_EQ(m.SongVars.Rows(), vars);
}

}  // namespace

// The converters between the Standard MIDI profile and the AdLib MUS and IMS profiles.
#include <gtest/gtest.h>

#include "tests/midiexport/ModelFixture.h"
#include "tests/midiexport/MusEventText.h"

namespace {

using midiseq::MidiFileModel;
using midiseq::SongVarStore;
using namespace midiseq_test;
using Lines = std::vector<std::string>;

// A new sequence whose tracks hold the given events.
void Load(MidiFileModel& m, std::vector<std::vector<midiseq::Command>> tracks) {
  // New runs first for the default song variables, among them the InitTempo of 500000 that the
  // expected values below rest on. The tracks are replaced after it, and the log is cleared last
  // so that a test can compare it whole.
  OpenSong(m);
  m.Chunks.clear();
  for (auto& events : tracks) m.Chunks.push_back({QByteArray(), std::move(events)});
  m.Log.clear();
}

// The marker tells a variable that was not found from one that holds an empty text.
QString Var(const MidiFileModel& m, const char* key) {
  QString value = QStringLiteral("<missing>");
  m.SongVars.GetVar(QLatin1String(key), value);
  return value;
}

// In the MUS profile a note's velocity carries the volume of its voice, and An with a single value
// changes that volume. The converter therefore remembers the last controller 7 of a channel and
// writes it over the velocities.
TEST(ConvertMidMus, VolumesMoveFromControllersIntoTheNotes) {
  MidiFileModel m;
  Load(m, {Evs({"10:B0 07 50", "5:B0 07 50", "3:B0 0A 40", "2:90 3C 64", "0:91 3C 64", "4:A0 3C 10",
                "6:80 3C 28", "0:90 3C 00", "0:B0 07 60", "0:C0 05", "0:D0 20", "0:E0 00 40",
                "0:F8", "0:FF 2F"})});
  m.ConvertEvents("mus");
  // The repeated volume and the pan controller are dropped, but their delays of 5 and 3 pass to
  // the next note, 5 + 3 + 2 = 10. Channel 1 had no volume yet and gets 7F. A note-on with
  // velocity 0 keeps its 0, because another value would turn the note's end into a start.
  EXPECT_EQ(Show(m.Chunks[0].Data),
            (Lines{"10:A0 50 00", "10:90 3C 50", "0:91 3C 7F", "10:80 3C 50", "0:90 3C 00",
                   "0:A0 60 00", "0:C0 05", "0:D0 20", "0:E0 00 40", "0:F8", "0:FC"}));
  EXPECT_EQ(m.EventProfile, "mus");
  EXPECT_EQ(m.ViewProfile, "mus");
  EXPECT_EQ(m.Log, (QStringList{"[*] Converting Standard MIDI to AdLib MUS...",
                                "[+] Track #0: 11 events converted.", "[+] Done."}));
}

// The multiplier is the initial tempo divided by the new one, stored as a whole part and a
// fraction in 128ths. 500000 / 750000 is 0.667, and 0.667 * 128 gives 85, hence 00 55; 500000 /
// 256000 is 1.953, hence 01 7A. A tempo of 0 cannot be divided by and becomes a multiplier of 1.
TEST(ConvertMidMus, TempoChangesBecomeMultipliersOfTheInitialTempo) {
  MidiFileModel m;
  Load(m, {Evs({"0:FF 51 =250000", "0:FF 51 =750000", "0:FF 51 =500000", "0:FF 51 =0",
                "0:FF 51 =256000", "0:FF 51 =1000000"})});
  m.Convert_MID_MUS();
  EXPECT_EQ(Show(m.Chunks[0].Data),
            (Lines{"0:F0 7F 00 02 00 F7", "0:F0 7F 00 00 55 F7", "0:F0 7F 00 01 00 F7",
                   "0:F0 7F 00 01 00 F7", "0:F0 7F 00 01 7A F7", "0:F0 7F 00 00 40 F7", "0:FC"}));
  for (const midiseq::Command& e : m.Chunks[0].Data)
    if (e.Status == 0xF0) {
      // The length counts the closing F7 together with 7F, 00 and the two multiplier bytes.
      EXPECT_EQ(e.Len, 5u);
    }
}

// Removed events hand their delays on, so the note comes after 0 + 2 + 3 + 1 = 6 ticks and the
// program change of track 1 after 4 + 0 + 5 = 9.
TEST(ConvertMidMus, MetaEventsGoExceptTheEndAndTheFirstNameNamesTheTune) {
  MidiFileModel m;
  Load(m, {Evs({"0:FF 21 00", "2:FF 03 'First'", "3:FF 58 04 02 18 08", "1:90 3C 64", "0:FF 2F"}),
           Evs({"4:FF 03 'Second'", "0:FF 01 'text'", "5:C1 02"}),
           {}});
  m.SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(400000));
  m.SongVars.SetVar(QStringLiteral("Division"), int32_t(192));
  // A value left from before, which the conversion has to replace.
  m.SongVars.SetVar(QStringLiteral("MUS_TicksPerBeat"), int32_t(7));
  m.Convert_MID_MUS();
  EXPECT_EQ(Show(m.Chunks[0].Data), (Lines{"6:90 3C 7F", "0:FC"}));
  EXPECT_EQ(Show(m.Chunks[1].Data), (Lines{"9:C1 02", "0:FC"}));  // an end event is added
  EXPECT_TRUE(m.Chunks[2].Data.empty());                          // none for an empty track
  EXPECT_EQ(Var(m, "MUS_Version"), "1");
  EXPECT_EQ(Var(m, "MUS_ID"), "0");
  EXPECT_EQ(Var(m, "MUS_TuneName"), "First");
  // 60000000 / 400000 = 150 beats per minute becomes the ticks per beat, and the Division of 192
  // becomes the basic tempo. Their product, the ticks per minute, is the same as before, which is
  // why delays are not rescaled in this direction.
  EXPECT_EQ(Var(m, "MUS_TicksPerBeat"), "150");
  EXPECT_EQ(Var(m, "MUS_Percussive"), "1");
  EXPECT_EQ(Var(m, "MUS_PitchBendRange"), "1");
  EXPECT_EQ(Var(m, "MUS_BasicTempo"), "192");
  EXPECT_EQ(Var(m, "InitTempo"), "400000");
  // The count is taken from the converted track, so it includes the end event that was added or
  // translated.
  EXPECT_EQ(m.Log.at(1), "[+] Track #0: 2 events converted.");
  EXPECT_EQ(m.Log.at(3), "[+] Track #2: 0 events converted.");
}

// The multipliers and the ticks per beat are both computed from the initial tempo, the latter by
// dividing by it. A missing value and a 0 must therefore stop the conversion before it changes an
// event or a variable.
TEST(ConvertMidMus, WithoutAnInitialTempoNothingChanges) {
  for (const char* tempo : {"", "0"}) {
    SCOPED_TRACE(*tempo ? "InitTempo 0" : "InitTempo missing");
    MidiFileModel m;
    Load(m, {Evs({"0:B0 07 50", "0:FF 51 =250000", "0:FF 2F"})});
    if (*tempo)
      m.SongVars.SetVar(QStringLiteral("InitTempo"), QLatin1String(tempo));
    else
      m.SongVars.DelVar(QStringLiteral("InitTempo"));
    const midiseq::ChunkList before = m.Chunks;
    const auto varsBefore = m.SongVars.Rows();
    m.Convert_MID_MUS();
    EXPECT_EQ(m.Chunks, before);
    EXPECT_EQ(m.SongVars.Rows(), varsBefore);
    EXPECT_EQ(m.Log, (QStringList{"[*] Converting Standard MIDI to AdLib MUS...",
                                  "[-] Initial Tempo is not defined."}));
  }
}

// A sequence in the MUS profile with the given variables.
void LoadMus(MidiFileModel& m, std::vector<std::vector<midiseq::Command>> tracks,
             std::initializer_list<std::pair<const char*, const char*>> vars,
             const char* profile = "mus") {
  Load(m, std::move(tracks));
  m.EventProfile = m.ViewProfile = profile;
  // These defaults go in before `vars`, which may replace them. At the initial tempo of 500000,
  // 120 ticks per beat leave the delays as they are; a percussive value of 0 selects the melodic
  // mode with voices 0 to 8.
  m.SongVars.SetVar(QStringLiteral("MUS_TicksPerBeat"), int32_t(120));
  m.SongVars.SetVar(QStringLiteral("MUS_Percussive"), int32_t(0));
  for (const auto& [key, value] : vars) m.SongVars.SetVar(QLatin1String(key), QLatin1String(value));
}

// The factor here is 120 / MUS_TicksPerBeat, so 240 halves the delays and 40 triples them. Halving
// 1, 3, 5 and 7 gives 0.5, 1.5, 2.5 and 3.5, which come out as 0, 2, 2 and 4; rounding halves up
// would lengthen the track.
TEST(ConvertMusMid, DelaysAreRescaledToTheQuarterNoteHalvesToEven) {
  MidiFileModel m;
  LoadMus(m, {Evs({"1:F8", "3:F8", "4:F8", "5:F8", "7:F8", "0:F8", "1000:FC"})},
          {{"MUS_TicksPerBeat", "240"}});
  m.ConvertEvents("mid");
  EXPECT_EQ(Show(m.Chunks[0].Data),
            (Lines{"0:F8", "2:F8", "2:F8", "2:F8", "4:F8", "0:F8", "500:FF 2F"}));
  EXPECT_EQ(m.EventProfile, "mid");

  LoadMus(m, {Evs({"1:F8", "3:F8"})}, {{"MUS_TicksPerBeat", "40"}});
  m.Convert_MUS_MID();
  EXPECT_EQ(Show(m.Chunks[0].Data), (Lines{"3:F8", "9:F8"}));
}

// The reverse of the volume rule: a velocity that changes the voice's volume puts a controller 7
// before the note, and the note itself gets 7F. The controller takes over the delay and the note
// follows with 0. A volume equal to the current one adds nothing.
TEST(ConvertMusMid, VolumesBecomeControllersBeforeTheNotes) {
  MidiFileModel m;
  LoadMus(m,
          {Evs({"5:90 3C 64", "2:90 3E 64", "3:80 3C 64", "0:80 3E 00", "1:A0 64", "4:A0 50",
                "6:91 3C 00", "0:E0 00 40", "0:FC"})},
          {});
  m.Convert_MUS_MID();
  // The A0 that repeats 64 is dropped and its delay of 1 joins the next one's 4. The note-on with
  // velocity 0 on channel 1 sets no volume.
  EXPECT_EQ(Show(m.Chunks[0].Data),
            (Lines{"5:B0 07 64", "0:90 3C 7F", "2:90 3E 7F", "3:80 3C 00", "0:80 3E 00",
                   "5:B0 07 50", "6:91 3C 00", "0:E0 00 40", "0:FF 2F"}));
}

TEST(ConvertMusMid, VoicesBeyondTheModeAreRemovedAndPercussionMapped) {
  // Percussive: voices 11 to 15 go, drums 6 to 10 move to channel 9 and lose their programs.
  MidiFileModel m;
  LoadMus(m,
          {Evs({"1:9B 3C 64", "2:CF 01", "3:96 24 64", "0:86 24 00", "4:C7 03", "0:C5 03",
                "0:9A 2C 00", "0:FC"})},
          {{"MUS_Percussive", "1"}});
  m.Convert_MUS_MID();
  // Voices 11 and 15 are dropped, so their delays of 1 and 2 join the drum's 3. The drum keys are
  // mapped too, 24 to 23 and 2C to 2A. The dropped program of voice 7 passes its delay of 4 to the
  // program change on voice 5.
  EXPECT_EQ(Show(m.Chunks[0].Data),
            (Lines{"6:B6 07 64", "0:99 23 7F", "0:89 23 00", "4:C5 03", "0:99 2A 00", "0:FF 2F"}));

  // Melodic: voices above 8 go, 6 to 8 stay as they are.
  LoadMus(m, {Evs({"1:99 3C 64", "2:CA 01", "3:C7 03", "0:96 24 00", "0:FC"})}, {});
  m.Convert_MUS_MID();
  EXPECT_EQ(Show(m.Chunks[0].Data), (Lines{"6:C7 03", "0:96 24 00", "0:FF 2F"}));
}

// A multiplier divides the initial tempo: 00 55 is 85 / 128, and 500000 / 0.6640625 gives 752941,
// so the 750000 that produces these bytes in the other direction does not come back exactly. A
// multiplier of 0 gives the initial tempo. Exclusive data that is too short or does not begin with
// 7F is kept as it is.
TEST(ConvertMusMid, TempoChangesEndsNamesAndTheTuneBecomeMidiEvents) {
  MidiFileModel m;
  LoadMus(m,
          {Evs({"0:F0 7F 00 02 00 F7", "0:F0 7F 00 00 55 F7", "0:F0 7F 00 00 00 F7",
                "0:F0 7F 00 02 F7", "0:F0 41 00 02 00 F7", "2:C0 05", "3:C1 06", "0:FC"}),
           Evs({"0:C0 05"})},
          {{"SND_Name#5", "Piano"}, {"MUS_TuneName", "Tune"}, {"IMS_Name#6", "Ignored"}});
  m.Convert_MUS_MID();
  // A program's instrument name goes before it with a delay of 0, and the program keeps its own
  // delay. Program 6 gets no name, because in the MUS profile the IMS_Name variables are not
  // consulted.
  EXPECT_EQ(Show(m.Chunks[0].Data),
            (Lines{"0:FF 03 'Tune'", "0:FF 51 =250000 03 D0 90", "0:FF 51 =752941 0B 7D 2D",
                   "0:FF 51 =500000 07 A1 20", "0:F0 7F 00 02 F7", "0:F0 41 00 02 00 F7",
                   "0:FF 04 'Piano'", "2:C0 05", "3:C1 06", "0:FF 2F"}));
  // The tune name goes to the first track alone, and a track without an end event gets none in
  // this direction.
  EXPECT_EQ(Show(m.Chunks[1].Data), (Lines{"0:FF 04 'Piano'", "0:C0 05"}));
  EXPECT_EQ(m.Chunks[0].Data[1].Len, 3u);
  EXPECT_EQ(m.Log, (QStringList{"[*] Converting AdLib MUS to Standard MIDI...",
                                "[+] Track #0: 10 events converted.",
                                "[+] Track #1: 2 events converted.", "[+] Done."}));
}

// Five controllers per voice select registered parameter 0, the pitch bend range, set it to 0C for
// 12 semitones, and deselect it again. Percussive mode has six melodic voices, hence 6 * 5 = 30;
// melodic mode has nine, hence 45.
TEST(ConvertMusMid, ABendRangeAbove1SetsItOnEveryVoiceAtTheStart) {
  struct RangeCase {
    const char* range;
    const char* percussive;
    size_t controllers;
  };
  const RangeCase cases[] = {{"1", "1", 0}, {"0", "0", 0}, {"12", "1", 30}, {"12", "0", 45}};
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::string("range ") + c.range + " percussive " + c.percussive);
    MidiFileModel m;
    LoadMus(m, {Evs({"7:90 3C 00", "0:FC"}), Evs({"0:FC"})},
            {{"MUS_PitchBendRange", c.range}, {"MUS_Percussive", c.percussive}});
    m.Convert_MUS_MID();
    for (const midiseq::Chunk& track : m.Chunks) {
      // The first track adds its note and end event to the controllers, the second its end event
      // alone.
      ASSERT_EQ(track.Data.size(), c.controllers + (&track == &m.Chunks[0] ? 2 : 1));
      if (c.controllers == 0) continue;
      const Lines shown = Show(track.Data);
      EXPECT_EQ(Lines(shown.begin(), shown.begin() + 5),
                (Lines{"0:B0 64 00", "0:B0 65 00", "0:B0 06 0C", "0:B0 64 7F", "0:B0 65 7F"}));
      EXPECT_EQ(
          Lines(shown.begin() + long(c.controllers) - 5, shown.begin() + long(c.controllers)),
          (c.controllers == 30
               ? Lines{"0:B5 64 00", "0:B5 65 00", "0:B5 06 0C", "0:B5 64 7F", "0:B5 65 7F"}
               : Lines{"0:B8 64 00", "0:B8 65 00", "0:B8 06 0C", "0:B8 64 7F", "0:B8 65 7F"}));
    }
    if (c.controllers) {
      // The controllers have no delay, so the first note stays at tick 7.
      EXPECT_EQ(Show(m.Chunks[0].Data[c.controllers]), "7:90 3C 00");
    }
  }
}

// The MUS and SND variables go once their values have moved into the events. The rows are compared
// whole, so their order matters as well.
TEST(ConvertMusMid, TheSongVariablesBecomeTheFourStandardOnes) {
  MidiFileModel m;
  LoadMus(m, {Evs({"0:FC"})}, {{"SND_Name#0", "Piano"}, {"Division", "140"}});
  m.Convert_MUS_MID();
  using Row = SongVarStore::Row;
  EXPECT_EQ(m.SongVars.Rows(),
            (std::vector<Row>{
                {"MIDIType", "0"}, {"InitTempo", "500000"}, {"SMPTE", "0"}, {"Division", "140"}}));

  LoadMus(m, {Evs({"0:FC"})}, {});
  // A missing Division stays missing; no default is put in its place.
  m.SongVars.DelVar(QStringLiteral("Division"));
  m.Convert_MUS_MID();
  EXPECT_EQ(m.SongVars.Rows(),
            (std::vector<Row>{{"MIDIType", "0"}, {"InitTempo", "500000"}, {"SMPTE", "0"}}));
}

// The ticks per beat scale the delays and the initial tempo gives the tempo events their values.
// Both are checked before anything is changed, so a refused conversion can be tried again after
// the variable is set.
TEST(ConvertMusMid, WithoutTicksPerBeatOrInitialTempoNothingChanges) {
  struct Missing {
    const char* key;
    const char* value;  // nullptr: removed
    const char* message;
  };
  const Missing cases[] = {{"MUS_TicksPerBeat", nullptr, "[-] Ticks Per Beat is not defined."},
                           {"MUS_TicksPerBeat", "0", "[-] Ticks Per Beat is not defined."},
                           {"InitTempo", nullptr, "[-] Initial Tempo is not defined."}};
  for (const char* profile : {"mus", "ims"}) {
    for (const Missing& c : cases) {
      SCOPED_TRACE(std::string(profile) + " " + c.key);
      MidiFileModel m;
      LoadMus(m, {Evs({"3:90 3C 64", "0:FC"})}, {}, profile);
      if (c.value)
        m.SongVars.SetVar(QLatin1String(c.key), QLatin1String(c.value));
      else
        m.SongVars.DelVar(QLatin1String(c.key));
      const midiseq::ChunkList before = m.Chunks;
      const auto varsBefore = m.SongVars.Rows();
      m.ConvertEvents("mid");
      EXPECT_EQ(m.Chunks, before);
      EXPECT_EQ(m.SongVars.Rows(), varsBefore);
      EXPECT_EQ(m.Log.last(), QLatin1String(c.message));
    }
  }
}

// In the IMS profile an 8n event with a velocity starts a note, so the converter has to remember
// the voice's sounding key and end it with a velocity of 0 first. That inserted event takes the
// delay and the new note follows at once. An 8n with velocity 0 remains a plain note-off.
TEST(ConvertImsMid, ANoteWithAVelocityEndsTheVoicesPreviousNote) {
  MidiFileModel m;
  LoadMus(m,
          {Evs({"2:80 3C 64", "4:80 3E 64", "3:90 40 50", "5:80 41 50", "0:80 41 00", "0:C0 02",
                "0:C1 05", "0:FC"})},
          {{"IMS_Name#2", "Organ"}, {"SND_Name#5", "Ignored"}}, "ims");
  m.ConvertEvents("mid");
  EXPECT_EQ(Show(m.Chunks[0].Data),
            (Lines{"2:B0 07 64", "0:90 3C 7F", "4:90 3C 00", "0:90 3E 7F", "3:B0 07 50",
                   "0:90 40 7F", "5:90 40 00", "0:90 41 7F", "0:80 41 00", "0:FF 04 'Organ'",
                   "0:C0 02", "0:C1 05", "0:FF 2F"}));
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_EQ(m.Log.first(), "[*] Converting AdLib IMS to Standard MIDI...");

  // In percussive mode the inserted note-off is mapped as its note is.
  LoadMus(m, {Evs({"0:86 24 64", "1:86 26 64", "0:FC"})}, {{"MUS_Percussive", "1"}}, "ims");
  m.ConvertEvents("mid");
  // The first drum was written as key 23, so its end must name 23 as well and not the 24 of the
  // source; otherwise the two would not match.
  EXPECT_EQ(Show(m.Chunks[0].Data),
            (Lines{"0:B6 07 64", "0:99 23 7F", "1:99 23 00", "0:99 24 7F", "0:FF 2F"}));
}

}  // namespace

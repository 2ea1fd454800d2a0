// The Sopepos' Note writer and its conversion to Standard MIDI.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"
#include "tests/midiexport/SopHeradSongs.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

Command Channel(uint8_t status, uint8_t p1, uint8_t p2 = 0, uint64_t ticks = 0) {
  Command c = Event(status, p1, ticks);
  c.BParm2 = p2;
  return c;
}

// The velocity is fixed at 100, the 64 at the end of the note-ons expected from the converter. The
// duration goes into Len, because a SOP note carries its own length and needs no note-off.
Command Note(uint8_t status, uint8_t key, uint64_t duration, uint64_t ticks = 0) {
  Command c = Channel(status, key, 100, ticks);
  c.Len = duration;
  return c;
}

// Gives the bytes of the events alone, without file header or track head. The chunk is not added
// to the model, so no song has to be open.
QByteArray TrackBytes(const MidiFileModel& m, std::vector<Command> events) {
  midiseq::Chunk trk;
  trk.Data = std::move(events);
  QByteArray out;
  m.WriteTrackData_SOP(out, trk);
  return out;
}

// The logged sizes follow from the events: 6 bytes for a note, 4 for any other. Track 0 has two
// notes, three other events and its end of track, so 2 * 6 + 4 * 4 = 28. Track 1 has one note and
// eight others, so 6 + 8 * 4 = 38.
TEST(WriteSOP, WritesTheThreeTrackSongAsItsGoldenFile) {
  MidiFileModel m;
  OpenSong(m);
  BuildSopSong(m, [&] { m.BAddTrackClick(); });
  const midiseq::ChunkList before = m.Chunks;
  m.Log.clear();
  QByteArray file;
  ASSERT_TRUE(m.WriteSOP(file));
  EXPECT_EQ(ToHex(file), ToHex(ReadAll(GoldenPath("sop3.sop"))));
  EXPECT_EQ(m.Log,
            (QStringList{"[*] Writing Sopepos' Note file...", "[*] Writing track 0...",
                         "[+] Wrote 28 bytes.", "[*] Writing track 1...", "[+] Wrote 38 bytes.",
                         "[*] Writing track 2...", "[+] Wrote 16 bytes."}));
  EXPECT_EQ(m.Chunks, before);  // the writer changes no event
}

// The writer adds the track to the model itself, where it stays after the write, and puts no end
// of track into it.
TEST(WriteSOP, AnEmptySequenceGainsOneEmptyTrackAndTakesEveryDefault) {
  MidiFileModel m;
  OpenSong(m);
  m.Chunks.clear();
  QByteArray file;
  ASSERT_TRUE(m.WriteSOP(file));
  EXPECT_EQ(ToHex(file), ToHex(ReadAll(GoldenPath("sop_empty.sop"))));
  ASSERT_EQ(m.Chunks.size(), 1u);
  EXPECT_TRUE(m.Chunks[0].Data.empty());
}

// Each event is a 16-bit delay, low byte first, then a code and its data. 70000 - 65536 = 4464 =
// 0x1170 is written 70 11, and the duration 300 = 0x012C is written 2C 01. Pan knows three places:
// 0 gives 02, 127 gives 00, and other values give 01. Events without a code of their own get code
// 01, with the value for a controller and the first data byte for the rest.
TEST(WriteTrackDataSOP, EncodesEachEventAsDelayCodeAndData) {
  struct EventCase {
    const char* name;
    Command event;
    const char* bytes;
  };
  // A tempo as a meta event is not turned into the tempo code; its Value is lost and just the type
  // byte 51 is written.
  Command meta = Event(0xFF, 0x51, 5);
  meta.Value = 500000;
  const EventCase cases[] = {
      {"a delay keeps its low 16 bits", Note(0x93, 60, 1, 70000), "70 11 02 3C 01 00"},
      {"a duration of 300", Note(0x90, 60, 300), "00 00 02 3C 2C 01"},
      {"a duration keeps its low 16 bits", Note(0x90, 61, 65536 + 2), "00 00 02 3D 02 00"},
      {"volume", Channel(0xB0, 7, 90), "00 00 04 5A"},
      {"pitch", Channel(0xB2, 9, 100), "00 00 05 64"},
      {"pan left", Channel(0xB0, 10, 0), "00 00 07 02"},
      {"pan centre", Channel(0xB0, 10, 64), "00 00 07 01"},
      {"pan right", Channel(0xB0, 10, 127), "00 00 07 00"},
      {"another pan", Channel(0xB0, 10, 100), "00 00 07 01"},
      {"global volume", Channel(0xB0, 16, 80), "00 00 08 50"},
      {"tempo", Channel(0xBF, 17, 140), "00 00 03 8C"},
      {"another controller", Channel(0xB0, 1, 33), "00 00 01 21"},
      {"instrument", Channel(0xC4, 12), "00 00 06 0C"},
      {"note-off", Channel(0x80, 60, 64, 300), "2C 01 01 3C"},
      {"key pressure", Channel(0xA0, 61, 2), "00 00 01 3D"},
      {"channel pressure", Channel(0xD0, 62), "00 00 01 3E"},
      {"pitch bend", Channel(0xE0, 63), "00 00 01 3F"},
      {"SysEx", Event(0xF0, 0), "00 00 01 00"},
      {"meta event", meta, "05 00 01 51"},
      {"end of track", EndOfTrack(), "00 00 01 2F"},
      {"a data byte as status", Channel(0x40, 7), "00 00 01 07"},
  };
  // One model serves all cases, since the track writer is const and gets its events as an
  // argument.
  MidiFileModel m;
  for (const EventCase& c : cases)
    EXPECT_EQ(ToHex(TrackBytes(m, {c.event})), ToHex(Hex(c.bytes))) << c.name;
}

// Type 0 has the longest record, 50 bytes. Types 1, 6 and 10 take 39, and 11, 12 and 255 take 28.
TEST(WriteSOP, InstrumentRecordsTakeTheDataSizeOfTheirType) {
  struct InstrumentCase {
    const char* type;
    qsizetype size;
  };
  const InstrumentCase cases[] = {{"12", 28}, {"0", 50},  {"6", 39},   {"1", 39},
                                  {"10", 39}, {"11", 28}, {"255", 28}, {"x", 39}};
  for (const InstrumentCase& c : cases) {
    MidiFileModel m;
    OpenSong(m);
    m.SongVars.SetVar("SOP_Inst#0", QString::fromLatin1(c.type));
    // 23 values, given to every type, show that the type sets the record's size and not the length
    // of the list.
    m.SongVars.SetVar("SOP_Data#0",
                      QStringLiteral("9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9"));
    QByteArray file;
    ASSERT_TRUE(m.WriteSOP(file));
    // The header, c = 0 and k = 1, then the record and the one track block (6 + 4 bytes).
    EXPECT_EQ(file.size(), 76 + c.size + 10) << c.type;
    EXPECT_EQ(uint8_t(file.at(74)), 1) << c.type;
    // A type that is no number counts as 1.
    EXPECT_EQ(uint8_t(file.at(76)), QByteArray(c.type) == "x" ? 1 : QByteArray(c.type).toInt());
  }

  // The list ends at the first missing index, and holds at most 255 records.
  MidiFileModel m;
  OpenSong(m);
  // Type 12 has the shortest record, 28 bytes. The count is stored in one byte, so of these 300
  // instruments the first 255 are written and the others left out.
  for (int i = 0; i < 300; ++i) m.SongVars.SetVar(QStringLiteral("SOP_Inst#%1").arg(i), 12);
  QByteArray file;
  ASSERT_TRUE(m.WriteSOP(file));
  EXPECT_EQ(uint8_t(file.at(74)), 255);
  EXPECT_EQ(file.size(), 76 + 255 * 28 + 10);
}

// A number that can't be read falls back to the default, while one that is too large loses its
// upper bits: 259 = 0x103 is written as 03.
TEST(WriteSOP, HeaderFieldsTakeTheirDefaultsTheirWidthsAndTheCodePage) {
  MidiFileModel m;
  OpenSong(m, {"Two"});
  m.SongVars.SetVar("SOP_Version", int64_t(0x01020304));
  m.SongVars.SetVar("SOP_TicksPerBeat", QStringLiteral("24x"));  // no number: the default
  m.SongVars.SetVar("SOP_BeatPerMeasure", int32_t(259));         // its low byte
  m.SongVars.SetVar("SOP_Percussive", int32_t(1));
  m.SongVars.SetVar("SOP_SongName", QString::fromUtf8("Caf\u00e9 \u266a"));
  m.SongVars.SetVar("SOP_FileName", QStringLiteral("ABCDEFGHIJKLMNOP"));
  m.SongVars.SetVar("SOP_Channels", QStringLiteral("3"));
  QByteArray file;
  ASSERT_TRUE(m.WriteSOP(file));
  // The version takes three bytes, low byte first, so the 01 on top is dropped.
  EXPECT_EQ(ToHex(file.mid(7, 3)), "04 03 02");
  // The name field has 13 bytes and keeps one for the closing zero, so 12 of the 16 letters
  // remain.
  EXPECT_EQ(file.mid(10, 13), QByteArray("ABCDEFGHIJKL\0", 13));
  EXPECT_EQ(file.mid(23, 7), QByteArray("Caf\xE9 ?\0", 7));
  // In order: the percussive flag, a zero, the default of 12 ticks per beat, a zero, 3 beats per
  // measure and the default tempo of 120.
  EXPECT_EQ(ToHex(file.mid(54, 6)), "01 00 0C 00 03 78");
  EXPECT_EQ(ToHex(file.mid(73, 4)), "01 00 00 03");  // c = 1, no instrument, one mode
}

// The events of a track as "delay status p1 p2" lines, for the converter's cases.
std::vector<std::string> Lines(const std::vector<Command>& data) {
  // Leaves out Value, Len, the text and the data array; tests for which these matter check them on
  // their own.
  std::vector<std::string> out;
  for (const Command& e : data)
    out.push_back(std::to_string(e.Ticks) + " " +
                  ToHex(QByteArray(1, char(e.Status)) + char(e.BParm1) + char(e.BParm2)));
  return out;
}

struct ConvertCase {
  const char* name;
  std::vector<Command> events;
  std::vector<std::string> want;
  bool percussive = false;
};

// The converter puts a note-off where each duration ends and takes that time out of the delay of
// the next event. With notes of 10 and 20 and a volume change at 30, all three follow at steps of
// 10. An end of track does not cut a note short: with a delay of 20 against a note of 50 it comes
// out at tick 50. In percussive mode the statuses 96 and 98 move to 99 and their keys 36 and 40
// become 35 and 45, while channel 3 stays as it is.
TEST(ConvertSOPMID, ClosesEveryNoteAtTheEndOfItsDuration) {
  const std::vector<ConvertCase> cases = {
      {"notes beginning together",
       {Note(0x90, 60, 10), Note(0x90, 64, 20), Channel(0xB0, 7, 1, 30), EndOfTrack()},
       {"0 90 3C 64", "0 90 40 64", "10 80 3C 00", "10 80 40 00", "10 B0 07 01", "0 FF 2F 00"}},
      {"notes ending together, in the order they began",
       {Note(0x90, 60, 20), Note(0x90, 64, 10, 10), Channel(0xC0, 2, 0, 30), EndOfTrack()},
       {"0 90 3C 64", "10 90 40 64", "10 80 3C 00", "0 80 40 00", "20 C0 02 00", "0 FF 2F 00"}},
      {"a note ending with the next event",
       {Note(0x90, 60, 10), Channel(0xC0, 2, 0, 10), EndOfTrack()},
       {"0 90 3C 64", "10 80 3C 00", "0 C0 02 00", "0 FF 2F 00"}},
      {"a note without duration ends at once",
       {Note(0x91, 60, 0, 5), EndOfTrack()},
       {"5 91 3C 64", "0 81 3C 00", "0 FF 2F 00"}},
      {"notes still sounding at the final end of track",
       {Note(0x90, 60, 50), Note(0x90, 64, 30), EndOfTrack()},
       {"0 90 3C 64", "0 90 40 64", "30 80 40 00", "20 80 3C 00", "0 FF 2F 00"}},
      {"an end of track with a delay of its own keeps its time",
       {Note(0x90, 60, 50), Event(0xFF, 0x2F, 20)},
       {"0 90 3C 64", "50 80 3C 00", "0 FF 2F 00"}},
      {"an end of track after the notes",
       {Note(0x90, 60, 50), Event(0xFF, 0x2F, 70)},
       {"0 90 3C 64", "50 80 3C 00", "20 FF 2F 00"}},
      {"a track without its end closes its notes at their own ends",
       {Note(0x90, 60, 30), Note(0x90, 64, 10, 5)},
       {"0 90 3C 64", "5 90 40 64", "10 80 40 00", "15 80 3C 00", "0 FF 2F 00"}},
      {"note-offs go, their delays kept",
       {Note(0x90, 60, 10), Channel(0x80, 60, 0, 4), Channel(0xB0, 7, 1, 10), EndOfTrack()},
       {"0 90 3C 64", "10 80 3C 00", "4 B0 07 01", "0 FF 2F 00"}},
      {"note-offs at the end go",
       {Channel(0xC0, 1), EndOfTrack(), Channel(0x80, 60, 0, 9)},
       {"0 C0 01 00", "0 FF 2F 00"}},
      {"an empty track gains its end", {}, {"0 FF 2F 00"}},
      {"an end of track within the track stays",
       {EndOfTrack(), Channel(0xC0, 1, 0, 3)},
       {"0 FF 2F 00", "3 C0 01 00", "0 FF 2F 00"}},
      {"percussion voices in percussive mode",
       {Note(0x96, 36, 10), Note(0x93, 36, 0), Note(0x98, 40, 0, 4), EndOfTrack()},
       {"0 99 23 64", "0 93 24 64", "0 83 24 00", "4 99 2D 64", "0 89 2D 00", "6 89 23 00",
        "0 FF 2F 00"},
       true},
      {"percussion voices otherwise",
       {Note(0x96, 36, 10), EndOfTrack()},
       {"0 96 24 64", "10 86 24 00", "0 FF 2F 00"}},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    OpenSong(m);
    // Replaces the end of track that New made, so a case without one really tests how the
    // converter adds it.
    m.Chunks[0].Data = c.events;
    // Must be set before the conversion, which reads it.
    if (c.percussive) m.SongVars.SetVar("SOP_Percussive", int32_t(1));
    m.Convert_SOP_MID();
    EXPECT_EQ(Lines(m.Chunks[0].Data), c.want);
    // Once a note-off marks the end of a note, its duration is set to 0, since a note of the MIDI
    // profile carries none.
    for (const Command& e : m.Chunks[0].Data)
      if ((e.Status & 0xF0) == 0x90) {
        EXPECT_EQ(e.Len, 0u);
      }
  }
}

// Controller 9 becomes a pitch bend with 100 as its centre: 100 gives 8192, 0 gives 0, and 200
// would give 16384 but is held at 0x3FFF. Controller 17 becomes a tempo of 60000000 / value
// microseconds per quarter, so 120 gives 500000 and 60 gives 1000000.
TEST(ConvertSOPMID, TurnsPitchAndTempoControllersIntoTheirEvents) {
  MidiFileModel m;
  OpenSong(m);
  m.Chunks[0].Data = {Channel(0xB3, 9, 100),  Channel(0xB3, 9, 0),   Channel(0xB3, 9, 200),
                      Channel(0xB0, 17, 120), Channel(0xB0, 17, 60), Channel(0xB0, 17, 0),
                      Channel(0xB0, 7, 17),   EndOfTrack()};
  m.Convert_SOP_MID();
  const std::vector<Command>& d = m.Chunks[0].Data;
  // Each event is changed in its place, so the indexes below match the input.
  ASSERT_EQ(d.size(), 8u);
  const std::pair<int64_t, const char*> bends[] = {
      {8192, "E3 00 20"}, {0, "E3 00 00"}, {0x3FFF, "E3 FF 3F"}};
  for (size_t i = 0; i < 3; ++i) {
    // The data bytes here are the low and high eight bits of Value: 8192 = 0x2000 gives 00 20.
    // That is not the seven-bit form of a MIDI file, which would be 00 40.
    EXPECT_EQ(d[i].Value, bends[i].first);
    EXPECT_EQ(ToHex(QByteArray(1, char(d[i].Status)) + char(d[i].BParm1) + char(d[i].BParm2)),
              bends[i].second);
  }
  // A tempo of 0 beats per minute counts as 120.
  const std::pair<int64_t, const char*> tempos[] = {
      {500000, "07 A1 20"}, {1000000, "0F 42 40"}, {500000, "07 A1 20"}};
  for (size_t i = 0; i < 3; ++i) {
    // The tempos stand after the three pitch bends, from index 3 on.
    const Command& e = d[3 + i];
    EXPECT_EQ(e.Status, 0xFF);
    EXPECT_EQ(e.BParm1, 0x51);
    // The controller's value must not stay behind in the second data byte.
    EXPECT_EQ(e.BParm2, 0);
    EXPECT_EQ(e.Value, tempos[i].first);
    EXPECT_EQ(ToHex(QByteArray(reinterpret_cast<const char*>(e.DataArray.data()),
                               qsizetype(e.DataArray.size()))),
              tempos[i].second);
    // The tempo is also stored as three bytes, high byte first, and Len has to agree with them.
    EXPECT_EQ(e.Len, 3u);
  }
  // A volume of 17 stays a controller: the number of the controller decides, not its value.
  EXPECT_EQ(ToHex(QByteArray(1, char(d[6].Status)) + char(d[6].BParm1) + char(d[6].BParm2)),
            "B0 07 11");
}

// The last track of a SOP song is its control track, and a MIDI file wants tempos in the first.
// Its events therefore move to the front, behind events made from the song's name, file name and
// basic tempo, and the other tracks move back by one.
TEST(ConvertSOPMID, PutsTheControlTrackFirstWithTheSongsTextsAndTempo) {
  MidiFileModel m;
  OpenSong(m);
  BuildSopSong(m, [&] { m.BAddTrackClick(); });
  // The conversion is chosen by the current profile and the target, so the model must first count
  // as a SOP sequence.
  m.EventProfile = "sop";
  m.Log.clear();
  m.ConvertEvents("mid");
  EXPECT_EQ(m.EventProfile, "mid");
  EXPECT_EQ(m.ViewProfile, "mid");

  ASSERT_EQ(m.Chunks.size(), 3u);
  // The titles keep their places while the events move: the control events now stand under the
  // empty title of track 0, and "Control" heads the bass.
  EXPECT_EQ(m.Chunks[0].Title, "");
  EXPECT_EQ(m.Chunks[1].Title, "Bass");
  EXPECT_EQ(m.Chunks[2].Title, "Control");
  const std::vector<Command>& head = m.Chunks[0].Data;
  // Three events for the name, the file name and the tempo, then the three control events and the
  // end of track.
  ASSERT_EQ(head.size(), 7u);
  EXPECT_EQ(head[0].BParm1, 0x03);
  EXPECT_EQ(head[0].DataString, "Three track song");
  EXPECT_EQ(head[1].BParm1, 0x01);
  EXPECT_EQ(head[1].DataString, "SONG.SOP");
  EXPECT_EQ(head[2].BParm1, 0x51);
  EXPECT_EQ(head[2].Value, 600000);  // the basic tempo of 100
  EXPECT_EQ(ToHex(QByteArray(reinterpret_cast<const char*>(head[2].DataArray.data()), 3)),
            "09 27 C0");
  // Global volume, controller 16, has no event of its own in MIDI and stays a controller on
  // channel 2, the channel of the track before the move.
  EXPECT_EQ(Lines({head.begin() + 3, head.end()}),
            (std::vector<std::string>{"0 FF 51 00", "48 B2 10 5A", "48 FF 51 00", "0 FF 2F 00"}));
  // The second note had a delay of 70000. The note-off of the first takes 300 of it, which leaves
  // 69700.
  EXPECT_EQ(
      Lines(m.Chunks[1].Data),
      (std::vector<std::string>{"0 C0 01 00", "0 B0 07 64", "0 B0 0A 00", "0 90 3C 64",
                                "300 80 3C 00", "69700 90 40 64", "12 80 40 00", "0 FF 2F 00"}));
  // The note lasts 24 ticks and the two controllers after it take 3 each, so its note-off follows
  // 18 later. The note-off that was already in the track is dropped.
  EXPECT_EQ(Lines(m.Chunks[2].Data),
            (std::vector<std::string>{"0 E1 00 20", "0 B1 0A 40", "0 B1 0A 7F", "0 B1 0A 64",
                                      "6 91 24 5A", "3 B1 01 05", "3 E1 00 00", "18 81 24 00",
                                      "0 FF 2F 00"}));

  using Row = midiseq::SongVarStore::Row;
  // All SOP variables are gone. The division is taken from the song's 24 ticks per beat, and
  // InitTempo is the plain 500000, because the song's own tempo is now an event.
  EXPECT_EQ(m.SongVars.Rows(),
            (std::vector<Row>{
                {"MIDIType", "1"}, {"InitTempo", "500000"}, {"Division", "24"}, {"SMPTE", "0"}}));
  // The tracks are numbered as before the move, and the four events of track 2 don't include the
  // three put in front of them.
  EXPECT_EQ(m.Log,
            (QStringList{"[*] Converting Sopepos' Note to Standard MIDI...",
                         "[+] Track #0: 8 events converted.", "[+] Track #1: 9 events converted.",
                         "[+] Track #2: 4 events converted.", "[+] Done."}));
}

// The new InitTempo already means 120, so an event is added just for another tempo: 60000000 / 240
// = 250000. A tempo of 0 or none at all counts as 120 too.
TEST(ConvertSOPMID, AddsATempoOnlyForABasicTempoOtherThan120) {
  const std::pair<const char*, int64_t> cases[] = {
      {"120", 0}, {"100", 600000}, {"0", 0}, {"", 0}, {"240", 250000}};
  for (const auto& [basic, tempo] : cases) {
    MidiFileModel m;
    OpenSong(m);
    if (*basic) m.SongVars.SetVar("SOP_BasicTempo", QString::fromLatin1(basic));
    m.SongVars.SetVar("SOP_FileName", QString());  // empty texts add no event
    m.Convert_SOP_MID();
    const std::vector<Command>& d = m.Chunks[0].Data;
    // The end of track, and before it the tempo if there is one.
    ASSERT_EQ(d.size(), tempo ? 2u : 1u) << basic;
    if (tempo) {
      EXPECT_EQ(d[0].Value, tempo) << basic;
    }
    QString division;
    ASSERT_TRUE(m.SongVars.GetVar("Division", division));
    // Without SOP_TicksPerBeat the division is 12, the same default the SOP writer uses.
    EXPECT_EQ(division, "12");
  }
}

// The initial tempo is checked before anything is changed, so a refused conversion leaves both the
// events and the variables as they were.
TEST(ConvertSOPMID, WithoutAnInitialTempoChangesNothing) {
  MidiFileModel m;
  OpenSong(m);
  BuildSopSong(m, [&] { m.BAddTrackClick(); });
  m.SongVars.DelVar("InitTempo");
  // Copied after the variable is deleted, so that the comparison shows what the conversion itself
  // does.
  const midiseq::ChunkList chunks = m.Chunks;
  const std::vector<midiseq::SongVarStore::Row> vars = m.SongVars.Rows();
  m.Log.clear();
  m.Convert_SOP_MID();
  EXPECT_EQ(m.Chunks, chunks);
  EXPECT_EQ(m.SongVars.Rows(), vars);
  EXPECT_EQ(m.Log, (QStringList{"[*] Converting Sopepos' Note to Standard MIDI...",
                                "[-] Initial Tempo is not defined."}));

  // A sequence without tracks only gets the store of a MIDI file.
  MidiFileModel empty;
  OpenSong(empty);
  empty.Chunks.clear();
  empty.Convert_SOP_MID();
  EXPECT_TRUE(empty.Chunks.empty());
  EXPECT_EQ(empty.SongVars.Rows().size(), 4u);
}

// The profile is already that of the target file, so the events are saved as they are. The ending
// is matched without regard to case, as ".SOP" is accepted.
TEST(SaveFileSOP, WritesTheSopFileAndConvertsNothingOnTheWay) {
  QTemporaryDir dir;
  MidiFileModel m;
  OpenSong(m);
  BuildSopSong(m, [&] { m.BAddTrackClick(); });
  m.EventProfile = "sop";
  m.SongVars.SetVar("InitTempo", int64_t(600000));  // a MIDI profile's tempo is not fixed here
  const QString path = dir.filePath("Song.SOP");
  ASSERT_TRUE(m.SaveFile(path));
  EXPECT_EQ(ToHex(ReadAll(path)), ToHex(ReadAll(GoldenPath("sop3.sop"))));
  EXPECT_EQ(m.EventFormat, "sop");
  EXPECT_EQ(m.EventProfile, "sop");
  // Five events and the end of track: no note-offs were added, so the song in the editor is still
  // the SOP one.
  EXPECT_EQ(m.Chunks[0].Data.size(), 6u);
  EXPECT_EQ(m.Log.last(), "[+] Saved.");
}

}  // namespace

// The AdLib MUS and IMS writer and its SND bank: the golden files, the header's fields and
// totals, the event bytes, the name fields, and what stops the writer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "midiexport/sequence/mus/SndBank.h"
#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// Numbers are stored as text here too. The values are read as UTF-8 so that they may hold letters
// outside ASCII.
void SetVars(MidiFileModel& m, std::initializer_list<std::pair<const char*, const char*>> vars) {
  for (const auto& [key, value] : vars)
    m.SongVars.SetVar(QLatin1String(key), QString::fromUtf8(value));
}

// The song of mus_short.mus (see make_golden_mus.py) on track 0 of a new sequence.
void BuildShortSong(MidiFileModel& m) {
  // Instruments 0 and 1 have a name and data, while number 2 has no data and ends the bank. Two
  // IMS names are set, which the IMS trailer has to count.
  OpenSong(m);
  SetVars(m, {{"MUS_Version", "1"},
              {"MUS_ID", "7"},
              {"MUS_TuneName", "Short song"},
              {"MUS_TicksPerBeat", "120"},
              {"MUS_BeatPerMeasure", "4"},
              {"MUS_Percussive", "0"},
              {"MUS_PitchBendRange", "2"},
              {"MUS_BasicTempo", "96"},
              {"SND_Version", "1"},
              {"SND_Name#0", "Piano"},
              {"SND_Data#0",
               "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 "
               "25 26 27"},
              {"SND_Name#1", "Steel Guitar"},
              {"SND_Data#1", "1 2 x"},
              {"SND_Name#2", "No data"},
              {"IMS_Name#0", "Piano"},
              {"IMS_Name#1", "Steel Guitar"}});
  std::vector<Command>& d = m.Chunks[0].Data;
  // The track is emptied so that the positions used by the tests hold: d[0] is the program change
  // and d[11] the song end.
  d.clear();
  d.push_back(Event(0xC0, 5));
  d.push_back(Event(0xA0, 100));
  d.push_back(Event(0x90, 60));
  d.back().BParm2 = 100;
  d.push_back(Event(0x90, 64));
  d.back().BParm2 = 100;
  // Asks for running status, so this note is written without repeating the 90 of the note before
  // it.
  d.back().RunStatMode = true;
  // 300 does not fit into one delay byte and takes the overflow byte F8 followed by 3C, the
  // remaining 60.
  d.push_back(Event(0x80, 60, 300));
  d.push_back(Event(0x80, 64));
  // 239 is the longest delay that needs no overflow byte.
  d.push_back(Event(0xE0, 0, 239));
  // The bend is given as a value with its data bytes left at 0, so the writer has to derive them.
  d.back().Value = 8192;
  d.push_back(Event(0xF0));
  // The closing F7 is left out on purpose: the writer has to add it and correct the length.
  d.back().DataArray = {0x7F, 0x00, 0x02, 0x00};
  d.back().Len = 4;
  d.push_back(Event(0xF2));
  d.back().Value = 200;
  d.push_back(Event(0xFF, 0x03));
  d.back().DataString = "Hi";
  d.push_back(Event(0xFF, 0x51));
  d.back().Value = 600000;
  d.push_back(Event(0xFC, 0, 480));
}

// A sequence whose track 0 holds `events`, with the header values a MUS file needs.
void BuildTrack(MidiFileModel& m, std::vector<Command> events) {
  // The beats per measure and the tune name are left unset, since a file can be written without
  // them. The track is replaced whole, so the bytes after the 70-byte header come from `events`
  // alone.
  OpenSong(m);
  SetVars(m, {{"MUS_TicksPerBeat", "120"},
              {"MUS_Percussive", "1"},
              {"MUS_PitchBendRange", "1"},
              {"MUS_BasicTempo", "96"}});
  m.Chunks[0].Data = std::move(events);
}

// Reads a header total, which is stored with its lowest byte first: 0F 00 00 00 is 15. The totals
// stand at 38 for the ticks, at 42 for the bytes of event data and at 46 for the commands. The
// cast keeps a byte above 7F from being extended as a negative number.
uint32_t Le32(const QByteArray& b, int at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b.at(at + i));
  return v;
}

// Each test gets its own folder and its own copy of the short song. The log is cleared after the
// song is built, so that a test sees just the lines of its own save.
class MusFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    BuildShortSong(m);
    m.Log.clear();
  }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  QTemporaryDir dir;
  MidiFileModel m;
};

// Saving in the MUS profile writes two files, the song and beside it the bank under the same name
// with the extension snd. The 54 bytes in the log are the event data without the 70-byte header.
TEST_F(MusFiles, TheMusProfileWritesTheSongAndItsBankAsTheGoldens) {
  m.EventProfile = "mus";
  const QString name = Path("Short.mus");
  ASSERT_TRUE(m.SaveFile(name));
  EXPECT_EQ(ToHex(ReadAll(name)), ToHex(ReadAll(GoldenPath("mus_short.mus"))));
  EXPECT_EQ(ToHex(ReadAll(Path("Short.snd"))), ToHex(ReadAll(GoldenPath("mus_short.snd"))));
  EXPECT_EQ(m.Log, (QStringList{"[*] Saving to " + name + "...", "[*] Writing AdLib MUS file...",
                                "[+] Wrote 54 bytes.", "[*] Saving instrument bank file...",
                                "[*] Saved instrument bank: " + Path("Short.snd"), "[+] Saved."}));
  // The progress is back at 0 once the save has ended.
  EXPECT_EQ(m.Progress, 0);

  // What the writer derives stays in the events.
  const std::vector<Command>& d = m.Chunks[0].Data;
  EXPECT_TRUE(d[3].RunStatMode);
  // The status repeats the one before it, but the flag was not set, so the status byte is written
  // in full.
  EXPECT_FALSE(d[5].RunStatMode);
  // A bend is split into seven-bit halves with the low one first: 8192 is 64 * 128 + 0, hence 00
  // 40.
  EXPECT_EQ(d[6].BParm1, 0x00);
  EXPECT_EQ(d[6].BParm2, 0x40);
  EXPECT_EQ(d[7].DataArray, (std::vector<uint8_t>{0x7F, 0x00, 0x02, 0x00, 0xF7}));
  EXPECT_EQ(d[7].Len, 5u);
  // The song position is stored with the high half first, unlike the bend: 200 is 1 * 128 + 72,
  // hence 01 48.
  EXPECT_EQ(d[8].BParm1, 0x01);
  EXPECT_EQ(d[8].BParm2, 0x48);
  // The tempo is stored as three bytes, highest first: 600000 is 0927C0.
  EXPECT_EQ(d[10].DataArray, (std::vector<uint8_t>{0x09, 0x27, 0xC0}));

  // Saved again, the F7 is not added twice.
  ASSERT_TRUE(m.SaveFile(name));
  // The second save starts from events that the first one has already completed, so the same bytes
  // show that writing twice changes nothing.
  EXPECT_EQ(ToHex(ReadAll(name)), ToHex(ReadAll(GoldenPath("mus_short.mus"))));
}

TEST_F(MusFiles, TheImsProfileAppendsTheNameTrailerAndWritesNoBank) {
  m.EventProfile = "ims";
  const QString name = Path("Short.ims");
  ASSERT_TRUE(m.SaveFile(name));
  const QByteArray ims = ReadAll(name);
  EXPECT_EQ(ToHex(ims), ToHex(ReadAll(GoldenPath("ims_short.ims"))));
  // The trailer starts after the header and the event data, 70 + 54 = 124. It opens with 77 77 and
  // the number of names, low byte first.
  EXPECT_EQ(ToHex(ims.mid(124, 4)), "77 77 02 00");
  EXPECT_FALSE(QFile::exists(Path("Short.snd")));
  EXPECT_EQ(m.Log.at(1), "[*] Writing AdLib IMS file...");
  EXPECT_FALSE(m.Log.contains("[*] Saving instrument bank file..."));
}

// The writer is called directly because saving a standard MIDI sequence under a .mus name converts
// its events to the MUS profile first.
TEST_F(MusFiles, OtherProfilesWriteTheMusLayoutAloneWithoutBankOrTrailer) {
  for (const char* profile : {"mid", "xmi", "herad"}) {
    SCOPED_TRACE(profile);
    m.EventProfile = profile;
    QByteArray mus;
    ASSERT_TRUE(m.WriteMUS(mus, Path("Other.mus")));
    EXPECT_EQ(ToHex(mus), ToHex(ReadAll(GoldenPath("mus_short.mus"))));
    EXPECT_FALSE(QFile::exists(Path("Other.snd")));
    // No line follows the byte count, so the bank was not even tried.
    EXPECT_EQ(m.Log.last(), "[+] Wrote 54 bytes.");
  }
}

// The bank is an extra to the song: when it fails, the log says so and the save still succeeds.
TEST_F(MusFiles, ABankThatCannotBeWrittenIsReportedAndTheSongStillSaved) {
  m.EventProfile = "mus";
  ASSERT_TRUE(QDir(dir.path()).mkdir("Blocked.snd"));  // a folder where the bank would go
  ASSERT_TRUE(m.SaveFile(Path("Blocked.mus")));
  EXPECT_EQ(m.Log.at(m.Log.size() - 2), "[-] Failed to save instrument bank file.");
  EXPECT_EQ(ToHex(ReadAll(Path("Blocked.mus"))), ToHex(ReadAll(GoldenPath("mus_short.mus"))));

  // No instrument at all: no bank file.
  m.SongVars.DelVar(QStringLiteral("SND_Data#0"));
  // Without data for instrument 0 the count stops at zero, although instrument 1 is complete, and
  // a bank of no instruments is not created.
  ASSERT_TRUE(m.SaveFile(Path("NoBank.mus")));
  EXPECT_FALSE(QFile::exists(Path("NoBank.snd")));
  EXPECT_TRUE(m.Log.contains("[-] Failed to save instrument bank file."));
}

// The header is checked before the target file is opened for writing, so a refused save leaves the
// earlier file untouched and creates no bank. Ticks per beat of 0 or a text that is no number
// count as missing.
TEST_F(MusFiles, AMissingHeaderValueStopsTheWriterAndTheOldFileStays) {
  struct Stop {
    const char* key;
    const char* value;  // nullptr: the key is removed
    const char* message;
  };
  const Stop stops[] = {
      {"MUS_TicksPerBeat", nullptr, kNoTicksPerBeat},
      {"MUS_TicksPerBeat", "0", kNoTicksPerBeat},
      {"MUS_TicksPerBeat", "12x", kNoTicksPerBeat},
      {"MUS_Percussive", nullptr, "[-] Percussive is not defined."},
      {"MUS_PitchBendRange", nullptr, "[-] Pitch Bend Range is not defined."},
      {"MUS_BasicTempo", nullptr, "[-] Basic Tempo is not defined."},
  };
  for (const Stop& s : stops) {
    SCOPED_TRACE(std::string(s.key) + " " + (s.value ? s.value : "missing"));
    // A model for each case, because the case before has removed or replaced one of its variables.
    MidiFileModel model;
    BuildShortSong(model);
    model.EventProfile = "mus";
    if (s.value)
      model.SongVars.SetVar(QLatin1String(s.key), QLatin1String(s.value));
    else
      model.SongVars.DelVar(QLatin1String(s.key));
    const QString name = Path("Stopped.mus");
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old song");
    old.close();
    EXPECT_FALSE(model.SaveFile(name));
    // The reason comes just before the general failure line that SaveFile adds.
    EXPECT_EQ(model.Log.at(model.Log.size() - 2), QLatin1String(s.message));
    EXPECT_EQ(model.Log.last(), "[-] Save failed.");
    EXPECT_EQ(ReadAll(name), "old song");
    EXPECT_FALSE(QFile::exists(Path("Stopped.snd")));
  }
}

// Unlike a save as .mus, a save as .ims does not convert the events, so a new sequence lacks the
// MUS variables.
TEST_F(MusFiles, AnImsSaveOfAStandardMidiSequenceStopsAtItsFirstMissingValueAndWritesNothing) {
  MidiFileModel fresh;
  OpenSong(fresh);
  const QString name = Path("Plain.ims");
  EXPECT_FALSE(fresh.SaveFile(name));
  // The format named in the log follows the event profile and not the file's extension.
  EXPECT_EQ(fresh.Log.at(fresh.Log.size() - 3), "[*] Writing AdLib MUS file...");
  EXPECT_EQ(fresh.Log.at(fresh.Log.size() - 2), kNoTicksPerBeat);
  EXPECT_EQ(fresh.Log.last(), "[-] Save failed.");
  EXPECT_FALSE(QFile::exists(name));
  EXPECT_FALSE(QFile::exists(Path("Plain.snd")));
}

TEST(WriteMUS, AnEmptyTrackOrNoSelectionGivesTheBareHeaderWithZeroTotals) {
  MidiFileModel m;
  BuildTrack(m, {});
  m.Log.clear();
  QByteArray mus;
  // The bytes are handed back in the array, so a path into a missing folder does not matter here.
  ASSERT_TRUE(m.WriteMUS(mus, QStringLiteral("/nonexistent/x.mus")));
  EXPECT_EQ(ToHex(mus), ToHex(ReadAll(GoldenPath("mus_empty.mus"))));
  // A missing beats per measure gives a warning and does not stop the writer, unlike the four
  // values that BuildTrack sets.
  EXPECT_EQ(m.Log,
            (QStringList{"[*] Writing AdLib MUS file...",
                         "[-] Warning: Beat Per Measure is not defined.", "[+] Wrote 0 bytes."}));

  m.Chunks.clear();
  // With no track at all and none selected, the result must be the same header with zero totals.
  m.SetTrkChIndex(-1);
  mus.clear();
  ASSERT_TRUE(m.WriteMUS(mus, QString()));
  EXPECT_EQ(ToHex(mus), ToHex(ReadAll(GoldenPath("mus_empty.mus"))));
}

// The tracks are merged by time into one stream before they are written, and their separate song
// ends become one.
TEST(WriteMUS, WithNoTrackSelectedTheWholeSongIsWrittenWithOneSongEnd) {
  // A tempo track and a track of notes, each closed by its song end.
  MidiFileModel m;
  Command tempo = Event(0xF0, 0, 0);
  tempo.DataArray = {0x7F, 0x00, 0x01, 0x40, 0xF7};
  tempo.Len = 5;
  BuildTrack(m, {tempo, Event(0xFC, 0x2F, 0)});
  m.Chunks.push_back({});
  m.Chunks[1].Data = {Event(0x91, 60, 5), Event(0x91, 60, 7), Event(0xFC, 0x2F, 3)};
  m.Chunks[1].Data[0].BParm2 = 100;
  m.SetTrkChIndex(-1);
  QByteArray mus;
  ASSERT_TRUE(m.WriteMUS(mus, QString()));
  // The FC of the tempo track lies at tick 0 and would end the song before its first note, so it
  // is left out. The other one stays after the last note, at 5 + 7 + 3 = 15.
  EXPECT_EQ(ToHex(mus.mid(70)), ToHex(Hex("00 F0 7F 00 01 40 F7 05 91 3C 64 07 91 3C 00 03 FC")));
  EXPECT_EQ(Le32(mus, 38), 15u);  // total ticks: the song's length
  EXPECT_EQ(Le32(mus, 46), 4u);   // commands
  // The tracks themselves stay as they were.
  EXPECT_EQ(m.Chunks[0].Data.size(), 2u);
  // The merge works on a stream of its own, so the song can still be edited or saved by track
  // afterwards.
  EXPECT_EQ(m.Chunks[1].Data.size(), 3u);
}

// The overflow byte F8 stands for 240 ticks, and a delay byte below 240 must still follow. 500 is
// 2 * 240 + 20, hence F8 F8 14, and 240 itself needs a closing 00. The overflow bytes count as
// commands, so 500 ticks before one event make three.
TEST(WriteMUS, DelaysTakeOneOverflowByteAndOneCommandPer240Ticks) {
  struct DelayCase {
    uint64_t ticks;
    const char* bytes;  // delay and status of the event
    uint32_t commands;
  };
  const DelayCase cases[] = {
      {0, "00 FC", 1},      {239, "EF FC", 1},       {240, "F8 00 FC", 2},
      {300, "F8 3C FC", 2}, {480, "F8 F8 00 FC", 3}, {500, "F8 F8 14 FC", 3},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.ticks);
    MidiFileModel m;
    BuildTrack(m, {Event(0xFC, 0, c.ticks)});
    QByteArray mus;
    ASSERT_TRUE(m.WriteMUS(mus, QString()));
    EXPECT_EQ(ToHex(mus.mid(70)), ToHex(Hex(c.bytes)));
    EXPECT_EQ(Le32(mus, 38), c.ticks);
    EXPECT_EQ(Le32(mus, 42), uint32_t(mus.size() - 70));
    EXPECT_EQ(Le32(mus, 46), c.commands);
  }

  // The total of the ticks keeps 32 bits.
  MidiFileModel m;
  // 2^32 + 5 ticks wrap to 5 in the header, while the delay itself is written out in full with
  // 17895697 overflow bytes.
  BuildTrack(m, {Event(0xFC, 0, (uint64_t(1) << 32) + 5)});
  QByteArray mus;
  ASSERT_TRUE(m.WriteMUS(mus, QString()));
  EXPECT_EQ(Le32(mus, 38), 5u);
  EXPECT_EQ(Le32(mus, 46), uint32_t(1 + ((uint64_t(1) << 32) + 5) / 240));

  // A delay that would take gigabytes of overflow bytes is refused.
  BuildTrack(m, {Event(0xFC, 0, uint64_t(1) << 40)});
  // 2^40 / 240 would be about 4.6 billion overflow bytes, so the writer returns false instead of
  // filling the array.
  mus.clear();
  EXPECT_FALSE(m.WriteMUS(mus, QString()));
  EXPECT_EQ(m.Log.last(), "[-] The song holds delays too long for a MUS file.");
}

// The field is 30 bytes from offset 6, and its last byte is kept for the zero. A letter takes one
// byte in the Windows-1252 encoding: the accented e becomes E9 and the euro sign 80. Cutting after
// encoding to single bytes cannot split a letter.
TEST(WriteMUS, TheTuneNameIsCutTo29BytesAndAlwaysEndsInZero) {
  const std::pair<const char*, QByteArray> cases[] = {
      {"A forty character long tune name for MUS",
       "A forty character long tune n" + QByteArray(1, 0)},
      {"Song", "Song" + QByteArray(26, 0)},
      {"", QByteArray(30, 0)},
      {nullptr, QByteArray(30, 0)},
      {"Caf\u00e9 \u20ac", "Caf\xE9 \x80" + QByteArray(24, 0)},
  };
  for (const auto& [name, field] : cases) {
    SCOPED_TRACE(name ? name : "missing");
    MidiFileModel m;
    BuildTrack(m, {});
    if (name) m.SongVars.SetVar(QStringLiteral("MUS_TuneName"), QString::fromUtf8(name));
    QByteArray mus;
    ASSERT_TRUE(m.WriteMUS(mus, QString()));
    EXPECT_EQ(ToHex(mus.mid(6, 30)), ToHex(field));
    // The field keeps its size whatever the name, so the event data still starts at 70.
    EXPECT_EQ(mus.size(), 70);
  }
}

// Each event stands alone in its track, so its bytes start with a delay of 0 and a full status.
// Data bytes are cut to seven bits, BC to 3C, since a byte from 80 up would read as a status.
TEST(WriteMUS, EventsAreWrittenByTheirStatus) {
  // Takes the event by value and returns the changed copy, so that a case can be written as one
  // expression.
  auto with = [](Command c, auto change) {
    change(c);
    return c;
  };
  struct EventCase {
    const char* name;
    Command event;
    const char* bytes;
  };
  const EventCase cases[] = {
      {"SysEx ending in F7",
       with(Event(0xF0),
            [](Command& c) {
              // The data already ends in F7, so no second one is added.
              c.DataArray = {0x7F, 0x00, 0x01, 0x40, 0xF7};
            }),
       "00 F0 7F 00 01 40 F7"},
      {"SysEx without data", Event(0xF0), "00 F0 F7"},
      {"key pressure is the voice's volume",
       with(Event(0xA3, 90), [](Command& c) { c.BParm2 = 5; }), "00 A3 5A"},
      {"controller", with(Event(0xB1, 7), [](Command& c) { c.BParm2 = 99; }), "00 B1 07 63"},
      {"channel pressure", Event(0xD2, 64), "00 D2 40"},
      {"data bytes keep seven bits", with(Event(0x90, 0xBC), [](Command& c) { c.BParm2 = 0xFF; }),
       "00 90 3C 7F"},
      {"pitch bend 16383", with(Event(0xE0), [](Command& c) { c.Value = 16383; }), "00 E0 7F 7F"},
      {"song select", Event(0xF3, 4), "00 F3 04"},
      {"clock", Event(0xF8), "00 F8"},
      {"SysEx continuation",
       with(Event(0xF7),
            [](Command& c) {
              // Just the status is written for F7; the two data bytes stay out of the file.
              c.DataArray = {1, 2};
            }),
       "00 F7"},
      {"sequence number", with(Event(0xFF, 0x00), [](Command& c) { c.Value = 0x0102; }),
       "00 FF 00 02 01 02"},
      {"empty text", Event(0xFF, 0x01), "00 FF 01 00"},
      {"port", with(Event(0xFF, 0x21), [](Command& c) { c.Value = 3; }), "00 FF 21 01 03"},
      {"time signature",
       with(Event(0xFF, 0x58),
            [](Command& c) {
              // A meta event is written as its type, the number of data bytes and the data, here
              // 04 followed by the four values.
              c.DataArray = {6, 3, 24, 8};
            }),
       "00 FF 58 04 06 03 18 08"},
      {"end of track", EndOfTrack(), "00 FF 2F 00"},
      {"below 80", Event(0x12), "00 12"},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    BuildTrack(m, {c.event});
    QByteArray mus;
    ASSERT_TRUE(m.WriteMUS(mus, QString()));
    EXPECT_EQ(ToHex(mus.mid(70)), ToHex(Hex(c.bytes)));
  }

  // Running status only where the flag is set and the status repeats; the flag is stored back.
  MidiFileModel m;
  std::vector<Command> events = {Event(0x90, 60), Event(0x90, 62), Event(0x80, 60), Event(0xF8),
                                 Event(0xF8)};
  for (Command& e : events) e.RunStatMode = true;
  BuildTrack(m, events);
  QByteArray mus;
  ASSERT_TRUE(m.WriteMUS(mus, QString()));
  // The first note has no status before it to repeat, and the 80 differs from the 90. The second
  // F8 repeats its status but is written in full, because running status is kept to channel
  // events.
  EXPECT_EQ(ToHex(mus.mid(70)), "00 90 3C 00 00 3E 00 00 80 3C 00 00 F8 00 F8");
  std::vector<bool> flags;
  for (const Command& e : m.Chunks[0].Data) flags.push_back(e.RunStatMode);
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, false, false}));
}

// Instrument 1 has data but no name, so the count stops at one and the complete instrument 2 is
// not reached.
TEST(WriteSNDBank, CountsInstrumentsUntilANameOrItsDataIsMissing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  midiseq::SongVarStore vars;
  const QString file = dir.filePath("bank.snd");
  // With no instrument to write, the call fails before it creates a file.
  EXPECT_FALSE(midiseq::WriteSNDBank(file, vars));
  EXPECT_FALSE(QFile::exists(file));

  vars.SetVar(QStringLiteral("SND_Name#0"), QStringLiteral("Twelve chars"));
  vars.SetVar(QStringLiteral("SND_Data#0"), QStringLiteral("65535 70000 -1"));
  vars.SetVar(QStringLiteral("SND_Data#1"), QStringLiteral("1"));  // a data key without name
  vars.SetVar(QStringLiteral("SND_Name#2"), QStringLiteral("Unreached"));
  vars.SetVar(QStringLiteral("SND_Data#2"), QStringLiteral("1"));
  vars.SetVar(QStringLiteral("SND_Version"), QStringLiteral("3"));
  ASSERT_TRUE(midiseq::WriteSNDBank(file, vars));
  const QByteArray bank = ReadAll(file);
  // Six header bytes, one name field of nine and 28 data values of two bytes each.
  ASSERT_EQ(bank.size(), 6 + 9 + 56);
  // The header holds version 3, one instrument and the offset of the data, 6 + 9 = 15, hence 0F.
  // The name is cut to eight letters so that its ninth byte can be zero.
  EXPECT_EQ(ToHex(bank.left(15)), ToHex(Hex("03 00 01 00 0F 00") + "Twelve c" + QByteArray(1, 0)));
  // Values keep their low 16 bits: 70000 - 65536 is 4464, hence 70 11, and -1 becomes FF FF.
  EXPECT_EQ(ToHex(bank.mid(15, 6)), "FF FF 70 11 FF FF");
  // The 25 values that the text does not give are filled with zeros.
  EXPECT_EQ(bank.mid(21), QByteArray(50, 0));
}

// The search for the dot is limited to the part after the last slash. Otherwise /music.d/song
// would be cut inside its folder name; instead it has no extension and gets one added.
TEST(SndBankFileName, ReplacesTheExtensionOfTheLastPart) {
  const std::pair<const char*, const char*> cases[] = {
      {"/music/song.mus", "/music/song.snd"},
      {"/music/Song.MUS", "/music/Song.snd"},
      {"/music/a.b.mus", "/music/a.b.snd"},
      {"/music.d/song", "/music.d/song.snd"},
      {"song.ims", "song.snd"},
  };
  for (const auto& [name, bank] : cases)
    EXPECT_EQ(midiseq::SndBankFileName(QLatin1String(name)), QLatin1String(bank)) << name;
}

}  // namespace

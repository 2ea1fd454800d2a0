// The manufacturer table and the readable text of system-exclusive blocks.
#include "midiexport/sequence/text/Manufacturers.h"
#include "midiexport/sequence/text/SysExDescribe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace midiseq;

namespace {

using Bytes = std::vector<uint8_t>;

// A Roland block with the right checksum and the closing F7.
Bytes Roland(uint8_t model, uint8_t command, uint32_t address, const Bytes& data,
             uint8_t device = 0x10) {
  // The block starts at the manufacturer ID, without the leading F0. The address follows as three
  // bytes, highest first.
  Bytes b = {0x41,
             device,
             model,
             command,
             uint8_t(address >> 16),
             uint8_t(address >> 8),
             uint8_t(address)};
  b.insert(b.end(), data.begin(), data.end());
  int sum = 0;
  // The sum starts at index 4, the first address byte, so device, model and command don't count.
  for (size_t i = 4; i < b.size(); ++i) sum += b[i];
  // The checksum brings the sum of address, data and checksum to a multiple of 128. For 40 00 7F
  // with data 00 the sum is 191, the remainder 63 and the checksum 128 - 63 = 65, or 41h. The
  // outer remainder turns 128 into 0 when the sum is already a multiple.
  b.push_back(uint8_t((128 - sum % 128) % 128));
  b.push_back(0xF7);
  return b;
}

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes AdLib(uint16_t opcode, const Bytes& payload) {
  // Three bytes of manufacturer ID, then the opcode with its high byte first. No F7 is added, so
  // the cases can try blocks with and without one.
  Bytes b = {0x00, 0x00, 0x3F, uint8_t(opcode >> 8), uint8_t(opcode)};
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// Takes the first block by value, so the caller's copy stays as it was.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One block and the text it must give; the first field names the case in a failure message.
struct Case {
  const char* what;
  Bytes data;
  QString text;
};

// Compares as std::string, which prints readably on failure and still keeps a zero character
// inside the text.
void CheckAll(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(DescribeSysEx(c.data).toStdString(), c.text.toStdString()) << c.what;
}

}  // namespace

TEST(DescribeSysEx, GenericForms) {
  // A block that isn't decoded further shows its remaining bytes in hex, closing F7 included. An
  // ID without a name is not cut off but stays in the data. The bytes 00 80 3F 00 03 05 would read
  // as an Ad Lib pitch bend block if the high bit of the second byte were dropped, so that bit has
  // to count.
  CheckAll({
      {"empty", {}, QString()},
      {"one known one-byte ID", {0x43}, "Manufacturer = Yamaha"},
      {"universal non-real time",
       {0x7E, 0x7F, 0x09, 0x01, 0xF7},
       "Manufacturer = Universal Non-Real Time, data = 7F0901F7"},
      {"two bytes use the first alone", {0x41, 0x10}, "Manufacturer = Roland, data = 10"},
      {"Roland of 9 bytes is not decoded",
       {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x41, 0xF7},
       "Manufacturer = Roland, data = 10421240007F41F7"},
      {"known three-byte ID",
       {0x00, 0x20, 0x6B, 0x01, 0xF7},
       "Manufacturer = Arturia, data = 01F7"},
      {"three-byte ID alone", {0x00, 0x00, 0x0E}, "Manufacturer = Alesis Studio Electronics"},
      {"zero first byte, too short", {0x00, 0x20}, "Data = 0020"},
      {"one-byte ID without entry", {0x02, 0x01, 0xF7}, "Data = 0201F7"},
      {"three-byte ID without entry", {0x00, 0x00, 0x01, 0xF7}, "Data = 000001F7"},
      {"high first byte", {0xF7}, "Data = F7"},
      {"high second byte", {0x00, 0x80, 0x3F, 0x00, 0x03, 0x05}, "Data = 00803F000305"},
      {"Ad Lib too short for its describer",
       {0x00, 0x00, 0x3F, 0x01},
       "Manufacturer = Ad Lib, data = 01"},
  });
}

TEST(DescribeSysEx, RolandHeadersCommandsAndChecksum) {
  // The right checksum here is 41h, so 42h is off by one. A wrong checksum changes only the last
  // words of the text, and the rest is still decoded.
  Bytes wrong = {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x42, 0xF7};
  // For a read, the three data bytes form the size with eight bits each: 00 01 02 gives 256 + 2 =
  // 258. Other commands are shown in decimal, so 40h appears as 64, while device and an unlisted
  // model are shown in hex.
  CheckAll({
      {"GS reset",
       {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
       "Roland SCC-1/SC-88, device = 10h, write to 40007F data 00, checksum ok"},
      {"GS reset, wrong checksum", wrong,
       "Roland SCC-1/SC-88, device = 10h, write to 40007F data 00, checksum wrong"},
      {"D-50 data request", Roland(0x14, 0x11, 0x000400, {0x00, 0x01, 0x02}, 0x00),
       "Roland D-50, device = 00h, read from 000400 size 258, checksum ok"},
      {"JV-1010, other command", Roland(0x6A, 0x40, 0x010203, {0x7F, 0x00, 0x05}, 0x1F),
       "Roland JV-1010, device = 1Fh, command = 64, address = 010203 data = 7F0005, checksum ok"},
      {"other model", Roland(0x2B, 0x12, 0x7F0000, {0x00, 0x11, 0x22}),
       "Roland model 2Bh, device = 10h, write to 7F0000 data 001122, checksum ok"},
  });
}

TEST(DescribeSysEx, Mt32Writes) {
  // Most fields are stored with an offset: key shift 26 - 24 = 2, fine tune 50 - 50 = 0, and pan 7
  // - 7 = 0. The first byte picks the timbre group, 1 being B. The eighth byte, a 0 here, doesn't
  // appear in the text.
  const Bytes patch = {1, 5, 26, 50, 12, 0, 1, 0, 100, 7};
  // Ten bytes of name and four parameters. The spaces around the name are trimmed, and the last
  // byte chooses between normal, 0, and no sustain, 1.
  Bytes tone = Concat(Text("  Piano 1 "), {2, 3, 15, 1});
  // The name is again ten bytes: A, a zero, B and seven zeros. The trailing zeros are dropped but
  // the one in the middle stays, which is why the expected text is joined from pieces around
  // QChar(0).
  Bytes zeroInName = Concat(Text("A"), {0, 'B', 0, 0, 0, 0, 0, 0, 0, 2, 3, 15, 0});
  // The fields are spelled out only when the address is the start of an entry and enough data
  // follows; otherwise the text falls back to a plain write with the name of the area. Entry
  // numbers come from the address: 030110 is rhythm #0 and 030114 is #1, four bytes further.
  // Rhythm timbre 70 is drum 70 - 64 = 6, and 100 means none. A reverb value of 2 has no name and
  // shows as a question mark.
  CheckAll({
      {"patch temp", Roland(0x16, 0x12, 0x030010, patch),
       "Roland MT-32, write patch temp #1, timbre #5 (group B), key shift 2, fine tune 0, bend "
       "range 12, assign mode POLY1, reverb ON, out 100, pan 0, checksum ok"},
      {"patch temp off its boundary", Roland(0x16, 0x12, 0x030018, patch),
       "Roland MT-32, write to 030018 (Patch Temp Area #1) data 01051A320C0001006407, "
       "checksum ok"},
      {"patch temp too short for its fields", Roland(0x16, 0x12, 0x030010, {5}),
       "Roland MT-32, write to 030010 (Patch Temp Area #1) data 05, checksum ok"},
      {"patch memory", Roland(0x16, 0x12, 0x050008, {3, 10, 24, 50, 2, 1, 2}),
       "Roland MT-32, write patch #1, timbre #10 (rhythm), key shift 0, fine tune 0, bend range "
       "2, assign mode POLY2, reverb ?"
       ", checksum ok"},
      {"rhythm", Roland(0x16, 0x12, 0x030110, {70, 80, 7, 1}),
       "Roland MT-32, write rhythm #0, timbre #6 (drum), out 80, pan 0, reverb ON, checksum ok"},
      {"rhythm, no timbre", Roland(0x16, 0x12, 0x030114, {100, 80, 0, 0}),
       "Roland MT-32, write rhythm #1, timbre none, out 80, pan 7, reverb OFF, checksum ok"},
      {"timbre temp", Roland(0x16, 0x12, 0x020000, tone),
       "Roland MT-32, write timbre temp #0, tone name: \"Piano 1\", pt 1,2 = 2, pt 3,4 = 3, pt "
       "mute = 15, env. mode = no sustain, checksum ok"},
      {"timbre memory", Roland(0x16, 0x12, 0x080200, zeroInName),
       QStringLiteral("Roland MT-32, write timbre #1, tone name: \"A") + QChar(0) +
           QStringLiteral("B\", pt 1,2 = 2, pt 3,4 = 3, pt mute = 15, env. mode = normal, "
                          "checksum ok")},
      {"timbre memory one byte short", Roland(0x16, 0x12, 0x080200, Bytes(11, 0x20)),
       "Roland MT-32, write to 080200 (Timbre Memory #1) data 2020202020202020202020, "
       "checksum ok"},
      {"display", Roland(0x16, 0x12, 0x200000, Text(" HELLO ")),
       "Roland MT-32, write LCD: \"HELLO\", checksum ok"},
      {"display off its start", Roland(0x16, 0x12, 0x200001, Text("HELLO")),
       "Roland MT-32, write to 200001 (Display) data 48454C4C4F, checksum ok"},
  });
}

TEST(DescribeSysEx, Mt32AreasOnReadsAndOtherCommands) {
  // Reads and other commands name the area too but never spell out fields. An address between two
  // areas, such as 030100, gets no name.
  CheckAll({
      {"read with area", Roland(0x16, 0x11, 0x030010, {0, 0, 10}),
       "Roland MT-32, read from 030010 (Patch Temp Area #1) size 10, checksum ok"},
      {"timbre temp part", Roland(0x16, 0x11, 0x040176, {0, 1, 0}),
       "Roland MT-32, read from 040176 (Timbre Temp Area #1) size 256, checksum ok"},
      {"system area", Roland(0x16, 0x11, 0x100000, {0, 0, 23}),
       "Roland MT-32, read from 100000 (System Area) size 23, checksum ok"},
      {"no area", Roland(0x16, 0x11, 0x060000, {0, 0, 1}),
       "Roland MT-32, read from 060000 size 1, checksum ok"},
      {"between patch temp and rhythm", Roland(0x16, 0x11, 0x030100, {0, 0, 1}),
       "Roland MT-32, read from 030100 size 1, checksum ok"},
      {"reset", Roland(0x16, 0x40, 0x7F0000, {0}),
       "Roland MT-32, command = 64, address = 7F0000 (All Parameters Reset) data = 00, "
       "checksum ok"},
  });
}

TEST(DescribeSysEx, AdLib) {
  Bytes instrument;
  // Each byte equals its own index, so the expected text shows where each one goes: 0 to 12 and 26
  // to the first list, 13 to 25 and 27 to the second.
  for (uint8_t i = 0; i < 28; ++i) instrument.push_back(i);
  // The multiplier is kept within 1 to 12, so 0 becomes 1 and 20 becomes 12. A patch needs a
  // channel byte and 28 more after the five header bytes, 34 in all, so 33 are incomplete. Channel
  // 2 is shown as 3, counting from one, and 16 is out of range. An opcode without its own text is
  // shown in decimal: 0105h is 261.
  CheckAll({
      {"multiplier 0", AdLib(3, {0, 0xF7}), "Ad Lib, pitch bend multiplier = 1"},
      {"multiplier 20", AdLib(3, {20, 0xF7}), "Ad Lib, pitch bend multiplier = 12"},
      {"multiplier 5", AdLib(3, {5}), "Ad Lib, pitch bend multiplier = 5"},
      {"multiplier missing", AdLib(3, {}), "Ad Lib, pitch bend multiplier (incomplete)"},
      {"melodic", AdLib(2, {0}), "Ad Lib, card mode = melodic"},
      {"percussive", AdLib(2, {1}), "Ad Lib, card mode = percussive"},
      {"undefined mode", AdLib(2, {7}), "Ad Lib, card mode = undefined"},
      {"mode missing", AdLib(2, {}), "Ad Lib, card mode (incomplete)"},
      {"patch in 33 bytes", AdLib(1, Bytes(28, 0)), "Ad Lib, load patch (incomplete)"},
      {"patch", Concat(AdLib(1, Concat({2}, instrument)), {0xF7}),
       "Ad Lib, load patch, chn = 3, mod = [0 1 2 3 4 5 6 7 8 9 10 11 12 26], car = [13 14 15 16 "
       "17 18 19 20 21 22 23 24 25 27]"},
      {"patch, channel out of range", AdLib(1, Concat({16}, Bytes(28, 1))),
       "Ad Lib, load patch, chn = ?, mod = [1 1 1 1 1 1 1 1 1 1 1 1 1 1], car = [1 1 1 1 1 1 1 1 1 "
       "1 1 1 1 1]"},
      {"other opcode", AdLib(0x0105, {0x01, 0xF7}), "Ad Lib, opcode = 261, data = 01F7"},
      {"other opcode, no data", AdLib(0x0105, {}), "Ad Lib, opcode = 261"},
  });
}

TEST(ManufacturerTable, HoldsExactlyTheListedIds) {
  // Spells out the IDs independently of the table, so that an entry added, lost or mistyped there
  // makes the comparison fail. A change to the table needs the same change here.
  std::set<uint32_t> expected;
  for (uint32_t b :
       {0x01, 0x04, 0x06, 0x07, 0x0F, 0x10, 0x11, 0x18, 0x1A, 0x22, 0x24, 0x29, 0x2B, 0x2F, 0x30,
        0x33, 0x36, 0x3E, 0x40, 0x41, 0x42, 0x43, 0x44, 0x46, 0x47, 0x48, 0x4B, 0x4C, 0x4E, 0x50,
        0x51, 0x52, 0x54, 0x55, 0x56, 0x57, 0x59, 0x5A, 0x5C, 0x5F, 0x7D, 0x7E, 0x7F})
    expected.insert(b);
  const auto three = [&](uint32_t second, uint32_t third) {
    // An ID is packed with its first byte lowest. Three-byte IDs start with 0, so only the second
    // and third bytes are set: 00 20 6B becomes 6B2000h.
    expected.insert(second << 8 | third << 16);
  };
  for (uint32_t t : {0x07, 0x0E, 0x15, 0x16, 0x1A, 0x1B, 0x1C, 0x20, 0x3F}) three(0x00, t);
  for (uint32_t t = 0x74; t <= 0x7F; ++t) three(0x00, t);
  for (uint32_t t = 0x00; t <= 0x7F; ++t)
    if (t != 0x07 && (t < 0x6D || t > 0x6F)) three(0x01, t);
  for (uint32_t t = 0x00; t <= 0x07; ++t) three(0x02, t);
  for (uint32_t t = 0x27; t <= 0x7F; ++t)
    if (t != 0x28) three(0x20, t);
  for (uint32_t t = 0x00; t <= 0x19; ++t) three(0x21, t);
  for (uint32_t t : {0x00, 0x01, 0x03}) three(0x40, t);
  // Guards the list above against a slip of its own: 43 one-byte IDs and 270 three-byte ones.
  ASSERT_EQ(expected.size(), 313u);

  std::set<uint32_t> present;
  for (const ManufacturerEntry& e : ManufacturerTable()) {
    // The set would hide a repeated ID, so the result of the insertion is checked as well.
    EXPECT_TRUE(present.insert(e.id).second) << "twice: " << std::hex << e.id;
    EXPECT_NE(std::string(e.name), "") << std::hex << e.id;
  }
  EXPECT_EQ(present, expected);

  // Every ID that could be asked for finds a name exactly when it is listed.
  for (uint32_t first = 0; first < 0x80; ++first) {
    // A first byte other than 0 is a whole ID by itself. For 0 the lambda, called on the spot,
    // builds all 128 * 128 = 16384 pairs of second and third byte.
    const std::vector<uint32_t> ids = first != 0 ? std::vector<uint32_t>{first} : [] {
      std::vector<uint32_t> all;
      for (uint32_t second = 0; second < 0x80; ++second)
        for (uint32_t third = 0; third < 0x80; ++third) all.push_back(second << 8 | third << 16);
      return all;
    }();
    for (uint32_t id : ids) {
      uint8_t length = 0;
      QString name;
      GetManufacturerName(id, length, name);
      // Checks both directions: a listed ID must give a name, and an unlisted one must give none.
      EXPECT_EQ(!name.isEmpty(), expected.count(id) == 1) << std::hex << id;
    }
  }
}

TEST(ManufacturerTable, LookupRules) {
  struct Lookup {
    uint32_t id;
    uint8_t length;
    QString name;
  };
  // The first byte alone decides the length: 3 when it is 0, otherwise 1, also when no name is
  // found. A byte with its high bit set never matches, even where the lower seven bits would give
  // a listed ID.
  const Lookup cases[] = {
      {0x41, 1, "Roland"},     {0x3F0000, 3, "Ad Lib"}, {0x7E, 1, "Universal Non-Real Time"},
      {0x7F1043, 1, "Yamaha"},  // the bytes after a one-byte ID do not matter
      {0x00, 3, ""},            // length set though nothing is found
      {0x3F0080, 1, ""},        // first byte 0x80
      {0x3F8000, 3, ""},        // second byte 0x80
      {0x810100, 3, ""},        // third byte 0x81 (00 01 01 is listed)
      {0xFF, 1, ""},
  };
  for (const Lookup& c : cases) {
    uint8_t length = 0;
    // Starts with old text so that a miss must clear the name and not just leave it alone.
    QString name = QStringLiteral("stale");
    GetManufacturerName(c.id, length, name);
    EXPECT_EQ(length, c.length) << std::hex << c.id;
    EXPECT_EQ(name.toStdString(), c.name.toStdString()) << std::hex << c.id;
  }
}

// Readable text for system-exclusive blocks: the generic form, Roland devices (with the MT-32's
// memory map) and the Ad Lib card. No describer reads past the end of its block.
#include "midiexport/sequence/text/SysExDescribe.h"

#include "midiexport/sequence/text/Ansi.h"
#include "midiexport/sequence/text/Manufacturers.h"

#include <QStringList>

#include <algorithm>

namespace midiseq {

namespace {

using Bytes = std::vector<uint8_t>;

// The IDs are packed with the first byte lowest, as GetManufacturerName takes them. This one has a
// single byte, so DescribeSysEx masks off the rest before comparing.
constexpr uint32_t kRolandId = 0x41;
// The bytes 00 00 3F in packed form: the third lands in bits 16 to 23.
constexpr uint32_t kAdLibId = 0x3F0000;

QString Dec(int64_t value) {
  return QString::number(value);
}

// The digit count is a minimum: shorter numbers get leading zeros, longer ones are not cut.
QString Hex(uint32_t value, int digits) {
  return QStringLiteral("%1").arg(value, digits, 16, QChar(u'0')).toUpper();
}

// Bytes first..last (inclusive) as hex; empty when first > last.
QString HexRange(const Bytes& d, int first, int last) {
  // Without this test a range ending two or more places before its start would give a negative
  // length, which turns into a huge unsigned count, and HexBytes would print the rest of the
  // block.
  if (first > last) return {};
  return HexBytes(d, size_t(first), size_t(last - first + 1));
}

// Bytes first..last as characters of the tool's 8-bit text, with blanks and control codes
// trimmed from both ends. A zero byte inside is kept as it is.
QString TrimmedText(const Bytes& d, int first, int last) {
  while (first <= last && d[size_t(first)] <= 32) ++first;
  while (last >= first && d[size_t(last)] <= 32) --last;
  // A range of nothing but blanks ends with first past last. The bounds are not checked against
  // the block, so callers must pass positions inside it.
  if (first > last) return {};
  return FromAnsi(QByteArray(reinterpret_cast<const char*>(d.data()) + first, last - first + 1));
}

// Signed, so that subtracting from it for a short block gives a small or negative number and does
// not wrap around.
int Last(const Bytes& d) {
  return int(d.size()) - 1;
}

// Roland blocks: 41, device, model, command, three address bytes, data, checksum, F7.
uint32_t RolandAddress(const Bytes& d) {
  // Each address byte keeps a full eight bits here, so the number reads like the bytes in
  // hexadecimal: 10 00 16 becomes 0x100016.
  return uint32_t(d[4]) << 16 | uint32_t(d[5]) << 8 | d[6];
}

// A read request carries a three-byte size where a write has its data; 00 01 00 counts as 256. It
// reads position 9, which is why Roland blocks need ten bytes.
int RolandSize(const Bytes& d) {
  return d[7] * 65536 + d[8] * 256 + d[9];
}

QString RolandData(const Bytes& d) {
  // Leaves out the last two bytes, the checksum and F7. A block of 12 bytes has its data at
  // positions 7 to 9.
  return HexRange(d, 7, Last(d) - 2);
}

QString ChecksumVerdict(const Bytes& d) {
  int sum = 0;
  // The sum runs over the address and the data or size, and stops before the checksum itself.
  for (int i = 4; i <= Last(d) - 2; ++i) sum += d[size_t(i)];
  // The checksum brings the sum up to a multiple of 128. Address 40 00 7F with data 00 sums to
  // 191, remainder 63, so 65 is expected. The outer remainder turns 128 into 0 when the sum is
  // already a multiple.
  const int expected = (128 - sum % 128) % 128;
  return d[size_t(Last(d) - 1)] == expected ? QStringLiteral(", checksum ok")
                                            : QStringLiteral(", checksum wrong");
}

// The form for models without a memory map: command 0x11 asks for data, 0x12 writes it, and other
// commands are shown with their number.
QString DescribeRolandMessage(const Bytes& d) {
  const QString address = Hex(RolandAddress(d), 6);
  QString text;
  switch (d[3]) {
    case 0x11:
      text =
          QStringLiteral(", read from ") + address + QStringLiteral(" size ") + Dec(RolandSize(d));
      break;
    case 0x12:
      text = QStringLiteral(", write to ") + address + QStringLiteral(" data ") + RolandData(d);
      break;
    default:
      text = QStringLiteral(", command = ") + Dec(d[3]) + QStringLiteral(", address = ") + address +
             QStringLiteral(" data = ") + RolandData(d);
  }
  return text + ChecksumVerdict(d);
}

// The MT-32's memory areas, both bounds included.
enum class Mt32Area {
  None,
  PatchTemp,
  SetUpTemp,
  TimbreTemp,
  PatchTempPart,
  RhythmSetUp,
  TimbreTempPart,
  PatchMemory,
  TimbreMemory,
  System,
  Display,
  Reset
};

// Bounds are compared with the address as RolandAddress packs it, not with the linear offset.
struct Mt32Range {
  uint32_t from, to;
  Mt32Area area;
};

// The ranges don't overlap, so their order has no effect. Addresses in the gaps, such as 0x030080,
// belong to no area and are shown without an area name.
constexpr Mt32Range kMt32Areas[] = {
    {0x000000, 0x007F7F, Mt32Area::PatchTemp},   {0x010000, 0x017F7F, Mt32Area::SetUpTemp},
    {0x020000, 0x027F7F, Mt32Area::TimbreTemp},  {0x030000, 0x03007F, Mt32Area::PatchTempPart},
    {0x030110, 0x037F7F, Mt32Area::RhythmSetUp}, {0x040000, 0x040F7F, Mt32Area::TimbreTempPart},
    {0x050000, 0x05077F, Mt32Area::PatchMemory}, {0x080000, 0x087F7F, Mt32Area::TimbreMemory},
    {0x100000, 0x107F7F, Mt32Area::System},      {0x200000, 0x200013, Mt32Area::Display},
    {0x7F0000, 0x7F7F7F, Mt32Area::Reset},
};

Mt32Area AreaOf(uint32_t address) {
  for (const Mt32Range& r : kMt32Areas)
    if (address >= r.from && address <= r.to) return r.area;
  return Mt32Area::None;
}

// Turns the offset inside an area into a record number by dividing by the record's size: 8 for a
// patch, 16 for a part's patch, 246 for a temporary timbre, 256 for a stored one. Numbers count
// from 0.
QString AreaName(Mt32Area area, int offset) {
  switch (area) {
    case Mt32Area::PatchTemp:
      return QStringLiteral("Patch Temp Area #") + Dec(offset / 8);
    case Mt32Area::SetUpTemp:
      return QStringLiteral("Set Up Temp Area / rhythm");
    case Mt32Area::TimbreTemp:
    case Mt32Area::TimbreTempPart:
      return QStringLiteral("Timbre Temp Area #") + Dec(offset / 246);
    case Mt32Area::PatchTempPart:
      return QStringLiteral("Patch Temp Area #") + Dec(offset / 16);
    case Mt32Area::RhythmSetUp:
      // The rhythm records begin at 0x030110, whose offset is 16 + 128 = 144; subtracting it makes
      // the first record #0, and four bytes further on is #1.
      return QStringLiteral("Rhythm Set Up #") + Dec((offset - 144) / 4);
    case Mt32Area::PatchMemory:
      return QStringLiteral("Patch Memory #") + Dec(offset / 8);
    case Mt32Area::TimbreMemory:
      return QStringLiteral("Timbre Memory #") + Dec(offset / 256);
    case Mt32Area::System:
      return QStringLiteral("System Area");
    case Mt32Area::Display:
      return QStringLiteral("Display");
    case Mt32Area::Reset:
      return QStringLiteral("All Parameters Reset");
    case Mt32Area::None:
      break;
  }
  return {};
}

QString OffOnText(uint8_t v) {
  return v == 0 ? QStringLiteral("OFF") : v == 1 ? QStringLiteral("ON") : QStringLiteral("?");
}

// Reads positions 7 to 13, so callers must first make sure that position 13 exists.
QString PatchFields(const Bytes& d) {
  static const char* const kGroups[] = {"group A", "group B", "memory", "rhythm"};
  const QString group = d[7] < 4 ? QString::fromLatin1(kGroups[d[7]]) : QStringLiteral("?");
  // Key shift and fine tune are stored with a bias so that they fit unsigned bytes: 24 and 50 mean
  // no change, and a key shift byte of 12 shows as -12. The assign mode counts from 0 and is shown
  // from 1.
  return QStringLiteral(", timbre #") + Dec(d[8]) + QStringLiteral(" (") + group +
         QStringLiteral(")") + QStringLiteral(", key shift ") + Dec(d[9] - 24) +
         QStringLiteral(", fine tune ") + Dec(d[10] - 50) + QStringLiteral(", bend range ") +
         Dec(d[11]) + QStringLiteral(", assign mode POLY") + Dec(d[12] + 1) +
         QStringLiteral(", reverb ") + OffOnText(d[13]);
}

// One byte covers two groups: 0 to 63 are melodic, 64 to 93 are drums renumbered from 0, so 70
// reads "#6 (drum)". Values of 128 and above are no MIDI data bytes.
QString RhythmTimbre(uint8_t t) {
  if (t < 64) return QStringLiteral("#") + Dec(t) + QStringLiteral(" (melodic)");
  if (t < 94) return QStringLiteral("#") + Dec(t - 64) + QStringLiteral(" (drum)");
  if (t < 128) return QStringLiteral("none");
  return QStringLiteral("?");
}

// A write in one of the detailed forms, or empty when none applies. A form is used only when the
// block holds every field it names.
QString Mt32DetailedWrite(const Bytes& d, uint32_t a, Mt32Area area, int offset) {
  // Takes a position, not a size: a block that holds position 20 has at least 21 bytes.
  const auto holds = [&](int position) { return int(d.size()) > position; };
  // Fields are read from fixed positions, so the detailed form fits only a write that starts at
  // the beginning of a record; one that starts inside would show its bytes under the wrong names.
  const bool timbreTemp =
      (area == Mt32Area::TimbreTemp || area == Mt32Area::TimbreTempPart) && offset % 246 == 0;
  // Tested on the address, where a stored timbre takes steps of 0x0200, which is 256 in linear
  // offset. Address 0x080200 is therefore timbre #1.
  const bool timbreMemory = area == Mt32Area::TimbreMemory && a % 512 == 0;
  if ((timbreTemp || timbreMemory) && holds(20)) {
    const QString mode = d[20] == 0   ? QStringLiteral("normal")
                         : d[20] == 1 ? QStringLiteral("no sustain")
                                      : QStringLiteral("?");
    const QString head = timbreTemp ? QStringLiteral(", write timbre temp #") + Dec(offset / 246)
                                    : QStringLiteral(", write timbre #") + Dec(offset / 256);
    // The name fills ten bytes, positions 7 to 16, and is shown without its padding.
    return head + QStringLiteral(", tone name: \"") + TrimmedText(d, 7, 16) +
           QStringLiteral("\", pt 1,2 = ") + Dec(d[17]) + QStringLiteral(", pt 3,4 = ") +
           Dec(d[18]) + QStringLiteral(", pt mute = ") + Dec(d[19]) +
           QStringLiteral(", env. mode = ") + mode;
  }
  // The part's record adds output and pan after the shared patch fields, so position 16 is needed.
  // Pan is turned around its centre of 7: 0 shows as 7 and 14 as -7.
  if (area == Mt32Area::PatchTempPart && offset % 16 == 0 && holds(16))
    return QStringLiteral(", write patch temp #") + Dec(offset / 16) + PatchFields(d) +
           QStringLiteral(", out ") + Dec(d[15]) + QStringLiteral(", pan ") + Dec(7 - d[16]);
  if (area == Mt32Area::PatchMemory && a % 8 == 0 && holds(13))
    return QStringLiteral(", write patch #") + Dec(offset / 8) + PatchFields(d);
  // The area starts on a multiple of four, so the address itself can be tested for the start of a
  // record.
  if (area == Mt32Area::RhythmSetUp && a % 4 == 0 && holds(10))
    return QStringLiteral(", write rhythm #") + Dec((offset - 144) / 4) +
           QStringLiteral(", timbre ") + RhythmTimbre(d[7]) + QStringLiteral(", out ") + Dec(d[8]) +
           QStringLiteral(", pan ") + Dec(7 - d[9]) + QStringLiteral(", reverb ") +
           OffOnText(d[10]);
  // No size test is needed: with the ten bytes asked for by DescribeSysEx, the text range ends at
  // position 7 or later. A write to another address of the display area takes the general form.
  if (a == 0x200000)
    return QStringLiteral(", write LCD: \"") + TrimmedText(d, 7, Last(d) - 2) +
           QStringLiteral("\"");
  return {};
}

QString DescribeMT32Message(const Bytes& d) {
  const uint32_t a = RolandAddress(d);
  // MIDI bytes carry seven bits, so the middle byte counts steps of 128, not 256; shifting it
  // right by one closes the gap. Address 0x050100 gives 128, which is patch #16. The top byte is
  // left out, so the offset starts anew for each of its values.
  const int offset = int((a & 0x7F) + ((a & 0x7F00) >> 1));
  const Mt32Area area = AreaOf(a);
  const QString name = AreaName(area, offset);
  const QString areaText =
      name.isEmpty() ? QString() : QStringLiteral(" (") + name + QStringLiteral(")");
  const QString address = Hex(a, 6);
  QString text;
  if (d[3] == 0x11) {
    text = QStringLiteral(", read from ") + address + areaText + QStringLiteral(" size ") +
           Dec(RolandSize(d));
  } else if (d[3] == 0x12) {
    // The detailed form is tried first, and the general one with address and raw data takes over
    // when it comes back empty.
    text = Mt32DetailedWrite(d, a, area, offset);
    if (text.isEmpty())
      text = QStringLiteral(", write to ") + address + areaText + QStringLiteral(" data ") +
             RolandData(d);
  } else {
    text = QStringLiteral(", command = ") + Dec(d[3]) + QStringLiteral(", address = ") + address +
           areaText + QStringLiteral(" data = ") + RolandData(d);
  }
  return text + ChecksumVerdict(d);
}

// Needs at least 10 bytes.
QString DescribeRolandSysEx(const Bytes& d) {
  // The ten-byte minimum comes from the size field, which ends at position 9.
  const QString device = Hex(d[1], 2) + QStringLiteral("h");
  switch (d[2]) {
    case 0x14:
      return QStringLiteral("Roland D-50, device = ") + device + DescribeRolandMessage(d);
    case 0x16:
      // This model alone goes through the memory map, and its text leaves out the device number.
      return QStringLiteral("Roland MT-32") + DescribeMT32Message(d);
    case 0x42:
      return QStringLiteral("Roland SCC-1/SC-88, device = ") + device + DescribeRolandMessage(d);
    case 0x6A:
      return QStringLiteral("Roland JV-1010, device = ") + device + DescribeRolandMessage(d);
    default:
      return QStringLiteral("Roland model ") + Hex(d[2], 2) + QStringLiteral("h, device = ") +
             device + DescribeRolandMessage(d);
  }
}

// Lists a run of bytes and then one that is stored apart from it. The patch form uses it twice,
// with 13 bytes and one extra each time, to cover the 28 instrument bytes.
QString DecimalList(const Bytes& d, int first, int last, int extra) {
  QStringList values;
  for (int i = first; i <= last; ++i) values << Dec(d[size_t(i)]);
  values << Dec(d[size_t(extra)]);
  return QStringLiteral("[") + values.join(u' ') + QStringLiteral("]");
}

// Needs at least 5 bytes: 00 00 3F and the two opcode bytes.
QString DescribeAdLibSysEx(const Bytes& d) {
  QString text = QStringLiteral("Ad Lib");
  // The opcode has its high byte first, so 00 01 is 1.
  const int opcode = d[3] * 256 + d[4];
  switch (opcode) {
    case 1:
      text += QStringLiteral(", load patch");
      // The patch form reads up to position 33: three ID bytes, two opcode bytes, the channel and
      // 28 instrument bytes make 34.
      if (d.size() < 34) return text + QStringLiteral(" (incomplete)");
      text += d[5] <= 15 ? QStringLiteral(", chn = ") + Dec(d[5] + 1) : QStringLiteral(", chn = ?");
      // The 28 instrument bytes start at position 6.
      return text + QStringLiteral(", mod = ") + DecimalList(d, 6, 18, 32) +
             QStringLiteral(", car = ") + DecimalList(d, 19, 31, 33);
    case 2:
      text += QStringLiteral(", card mode");
      if (d.size() < 6) return text + QStringLiteral(" (incomplete)");
      return text + (d[5] == 0   ? QStringLiteral(" = melodic")
                     : d[5] == 1 ? QStringLiteral(" = percussive")
                                 : QStringLiteral(" = undefined"));
    case 3:
      text += QStringLiteral(", pitch bend multiplier");
      if (d.size() < 6) return text + QStringLiteral(" (incomplete)");
      // Shows the value limited to 1 to 12: a byte of 0 reads as 1, and 40 reads as 12.
      return text + QStringLiteral(" = ") + Dec(std::clamp<int>(d[5], 1, 12));
    default:
      text += QStringLiteral(", opcode = ") + Dec(opcode);
      // Unlike the Roland data, this range runs to the very last byte, so a closing F7 is shown
      // too.
      if (d.size() >= 6) text += QStringLiteral(", data = ") + HexRange(d, 5, Last(d));
      return text;
  }
}

}  // namespace

QString HexBytes(const std::vector<uint8_t>& data, size_t first, size_t count) {
  QString text;
  // Cuts the count to what is left after first. The inner minimum keeps the subtraction from
  // wrapping when first lies past the end: with 5 bytes and first at 7, nothing is left and the
  // loop does not run.
  const size_t end = first + std::min(count, data.size() - std::min(first, data.size()));
  for (size_t i = first; i < end; ++i)
    text += QStringLiteral("%1").arg(QString::number(data[i], 16).toUpper(), 2, QChar(u'0'));
  return text;
}

QString DescribeSysEx(const std::vector<uint8_t>& data) {
  // The empty text tells the caller that there is nothing to describe; the event list then shows
  // "No data".
  if (data.empty()) return {};
  // The block starts with the manufacturer ID, not with F0. Below three bytes a long ID can't be
  // complete, so just the first byte is looked up.
  const uint32_t id = data.size() < 3
                          ? data[0]
                          : uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16;
  uint8_t idLength = 0;
  QString name;
  GetManufacturerName(id, idLength, name);
  // With an unknown ID the whole block is shown, its ID bytes included, because no name stands for
  // them.
  if (name.isEmpty()) return QStringLiteral("Data = ") + HexBytes(data);
  // For a one-byte ID the upper bits hold bytes of the message and must go: 41 10 16 packs to
  // 0x161041, and the mask leaves 0x41.
  const uint32_t key = idLength == 1 ? id & 0xFF : id;
  // A block too short for its describer is not an error; it falls through to the general form
  // below.
  if (key == kRolandId && data.size() >= 10) return DescribeRolandSysEx(data);
  if (key == kAdLibId && data.size() >= 5) return DescribeAdLibSysEx(data);
  QString text = QStringLiteral("Manufacturer = ") + name;
  // The name replaces the ID bytes, so the data starts after them; a block that ends with its ID
  // gets no data part.
  if (idLength < data.size()) text += QStringLiteral(", data = ") + HexBytes(data, idLength);
  return text;
}

}  // namespace midiseq

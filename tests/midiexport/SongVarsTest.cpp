/*
 * Checks a store that keeps song variables as text in ordered rows, the encoders that append
 * delays to a byte array, and the conversion between Unicode and the 8-bit code page. Values go
 * into the store as text or numbers and come back through readers for several widths, which differ
 * in what they leave behind on failure. Integer readers keep the digits before a fault, the float
 * reader leaves its output alone, and the list readers put 0 for an unreadable item. Each test
 * builds its own store, so the tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <functional>

#include "midiexport/sequence/bytes/DeltaCodes.h"
#include "midiexport/sequence/model/SongVars.h"
#include "midiexport/sequence/text/Ansi.h"

namespace {

using midiseq::SongVarStore;

// One string per row in stored order, so a single comparison covers keys, values and their order.
QStringList Keys(const SongVarStore& s) {
  QStringList keys;
  for (const auto& r : s.Rows()) keys.append(r.Key + "=" + r.Value);
  return keys;
}

// MIDIType is set again after Title and still comes first: a known key keeps its place.
// -5000000000 does not fit 32 bits and shows that the 64-bit number is stored whole.
TEST(SongVars, SetVarReplacesInPlaceAndAppendsNewKeys) {
  SongVarStore s;
  s.SetVar("MIDIType", 1);
  s.SetVar("InitTempo", int64_t(-5000000000));
  s.SetVar("Title", QString("Song"));
  s.SetVar("MIDIType", QString("0"));
  s.SetVar("Division", 96);
  EXPECT_EQ(Keys(s),
            (QStringList{"MIDIType=0", "InitTempo=-5000000000", "Title=Song", "Division=96"}));
}

// Reads the text under each width and reports (result, value as a 64-bit number).
struct Read {
  const char* text;
  // Picks the branch in ReadAs; a name it does not know is read as u32.
  const char* width;
  bool result;
  int64_t value;
};

// Each output starts at 0 and is widened to 64 bits with its own sign, so the text -25 comes back
// as 231 from u8 and as -25 from i8.
std::pair<bool, int64_t> ReadAs(const SongVarStore& s, const std::string& width) {
  const QString k = "Key";
  if (width == "u8") {
    uint8_t v = 0;
    bool r = s.GetVar(k, v);
    return {r, v};
  }
  if (width == "i8") {
    int8_t v = 0;
    bool r = s.GetVar(k, v);
    return {r, v};
  }
  if (width == "i32") {
    int32_t v = 0;
    bool r = s.GetVar(k, v);
    return {r, v};
  }
  if (width == "u16") {
    uint16_t v = 0;
    bool r = s.GetVar(k, v);
    return {r, v};
  }
  uint32_t v = 0;
  bool r = s.GetVar(k, v);
  return {r, v};
}

// A number too large for a narrow output is cut to its low bits and still counts as read: 300 -
// 256 = 44 and 70000 - 65536 = 4464. A fault gives false but stores what came before it, as 96 for
// "96x". Leading blanks and a sign are accepted, a trailing blank is a fault.
TEST(SongVars, NumericReadersKeepTheDigitsBeforeAFaultAndTheirWidthsLowBits) {
  const Read cases[] = {
      {"96", "u16", true, 96},
      {"96x", "u16", false, 96},
      {"", "u16", false, 0},
      {"x12", "i32", false, 0},
      {"12 ", "i32", false, 12},
      {"-", "i32", false, 0},
      {"  +7", "i32", true, 7},
      {"-25", "i8", true, -25},
      {"-25", "u8", true, 231},
      {"300", "u8", true, 44},
      {"70000", "u16", true, 4464},
      {"0x10", "i32", false, 0},
      {"4294967295", "u32", true, 4294967295},
      {"4294967296", "u32", true, 0},  // the low 32 bits of a 64-bit number
      {"-1", "u32", true, 4294967295},
      {"2147483647", "i32", true, 2147483647},
      {"-2147483648", "i32", true, -2147483648LL},
      {"2147483648", "i32", false, 214748364},             // the digit that overflows is unreadable
      {"99999999999999999999", "u32", false, 2808348671},  // low bits of 18 nines
  };
  for (const Read& c : cases) {
    SongVarStore s;
    s.SetVar("Key", QString(c.text));
    const auto [result, value] = ReadAs(s, c.width);
    EXPECT_EQ(result, c.result) << c.text << " as " << c.width;
    EXPECT_EQ(value, c.value) << c.text << " as " << c.width;
  }
}

TEST(SongVars, AMissingKeyGivesFalseAndLeavesEveryOutputAlone) {
  SongVarStore s;
  uint8_t u8 = 7;
  int8_t i8 = 7;
  int32_t i32 = 7;
  uint16_t u16 = 7;
  uint32_t u32 = 7;
  float f = 7;
  QString text = "stale";
  std::array<uint8_t, 2> bytes{7, 7};
  std::array<uint16_t, 2> words{7, 7};
  // The chain goes on only while each reader gives false, so a passing check means that all nine
  // were called.
  EXPECT_FALSE(s.GetVar("None", u8) || s.GetVar("None", i8) || s.GetVar("None", i32) ||
               s.GetVar("None", u16) || s.GetVar("None", u32) || s.GetVar("None", f) ||
               s.GetVar("None", text) || s.GetVarBytes("None", bytes) ||
               s.GetVarWords("None", words));
  // Five outputs of 7 each; the sum takes the unsigned type of u32.
  EXPECT_EQ(u8 + i8 + i32 + u16 + u32, 35u);
  EXPECT_EQ(f, 7.0f);
  EXPECT_EQ(text, "stale");
  EXPECT_EQ(bytes, (std::array<uint8_t, 2>{7, 7}));
  EXPECT_EQ(words, (std::array<uint16_t, 2>{7, 7}));
}

// Blanks around the number and a comma as decimal sign are accepted. After a failure the output
// still holds the 2.25 of the last good read.
TEST(SongVars, SingleAndTextReaders) {
  SongVarStore s;
  s.SetVar("A", QString("1.5"));
  s.SetVar("B", QString(" 2,25 "));
  s.SetVar("C", QString("fast"));
  s.SetVar("D", QString("1e300"));
  float f = -1;
  EXPECT_TRUE(s.GetVar("A", f));
  EXPECT_EQ(f, 1.5f);
  EXPECT_TRUE(s.GetVar("B", f));
  EXPECT_EQ(f, 2.25f);
  EXPECT_FALSE(s.GetVar("C", f));
  EXPECT_FALSE(s.GetVar("D", f));  // no Single holds it
  EXPECT_EQ(f, 2.25f);
  QString text;
  EXPECT_TRUE(s.GetVar("C", text));
  EXPECT_EQ(text, "fast");
}

// Two blanks in a row enclose an empty item, which reads as 0, so "1  2" gives 1 0 2 and " 3"
// gives 0 3. An item with a fault also gives 0, not its leading digits. Items beyond the array are
// dropped, places beyond the list keep their 9, and the result is true whenever the key exists.
TEST(SongVars, ListsSplitAtEachBlankAndFillOnlyWhatBothHave) {
  struct Case {
    const char* text;
    std::array<uint8_t, 4> bytes;
  } cases[] = {
      {"1 2 300", {1, 2, 44, 9}}, {"1  2", {1, 0, 2, 9}}, {"1 x -1 7 8", {1, 0, 255, 7}},
      {"5x", {0, 9, 9, 9}},       {" 3", {0, 3, 9, 9}},   {"", {9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    SongVarStore s;
    s.SetVar("K", QString(c.text));
    std::array<uint8_t, 4> data{9, 9, 9, 9};
    EXPECT_TRUE(s.GetVarBytes("K", data));
    EXPECT_EQ(data, c.bytes) << c.text;
  }
  SongVarStore s;
  s.SetVar("W", QString("70000 65535 -1"));
  std::array<uint16_t, 2> words{};
  EXPECT_TRUE(s.GetVarWords("W", words));
  EXPECT_EQ(words, (std::array<uint16_t, 2>{4464, 65535}));
}

// A key that was deleted and set again counts as new and goes to the end.
TEST(SongVars, DelVarRemovesOneRowAndKeepsTheOrderOfTheRest) {
  SongVarStore s;
  s.SetVar("A", 1);
  s.SetVar("B", 2);
  s.SetVar("C", 3);
  EXPECT_FALSE(s.DelVar("D"));
  EXPECT_EQ(Keys(s), (QStringList{"A=1", "B=2", "C=3"}));
  EXPECT_TRUE(s.DelVar("B"));
  EXPECT_FALSE(s.DelVar("B"));
  s.SetVar("B", 4);
  EXPECT_EQ(Keys(s), (QStringList{"A=1", "C=3", "B=4"}));
}

QByteArray Encoded(void (*write)(QByteArray&, uint64_t), uint64_t value) {
  QByteArray out("x");  // the encoders append
  write(out, value);
  return out.mid(1);
}

// WriteVarLen puts seven bits in each byte, high group first, with the top bit set on all but the
// last. WriteDeltaXMI writes bytes that add up to the delay, 255 = 127 + 127 + 1, and nothing at
// all for 0. WriteDeltaMUS writes F8 for each full 240 and then the rest: 500 = 240 + 240 + 20, so
// F8 F8 14.
TEST(DelayEncoders, WriteTheirFormatsBytes) {
  struct Case {
    void (*write)(QByteArray&, uint64_t);
    uint64_t value;
    QByteArray bytes;
  } cases[] = {
      {midiseq::WriteVarLen, 0, QByteArray::fromHex("00")},
      {midiseq::WriteVarLen, 127, QByteArray::fromHex("7F")},
      {midiseq::WriteVarLen, 128, QByteArray::fromHex("8100")},
      {midiseq::WriteVarLen, 16383, QByteArray::fromHex("FF7F")},
      {midiseq::WriteVarLen, 16384, QByteArray::fromHex("818000")},
      {midiseq::WriteVarLen, 268435455, QByteArray::fromHex("FFFFFF7F")},
      {midiseq::WriteVarLen, 268435456, QByteArray::fromHex("8180808000")},
      {midiseq::WriteVarLen, UINT64_MAX, QByteArray::fromHex("81FFFFFFFFFFFFFFFF7F")},
      {midiseq::WriteDeltaXMI, 0, QByteArray()},
      {midiseq::WriteDeltaXMI, 127, QByteArray::fromHex("7F")},
      {midiseq::WriteDeltaXMI, 128, QByteArray::fromHex("7F01")},
      {midiseq::WriteDeltaXMI, 254, QByteArray::fromHex("7F7F")},
      {midiseq::WriteDeltaXMI, 255, QByteArray::fromHex("7F7F01")},
      {midiseq::WriteDeltaMUS, 0, QByteArray::fromHex("00")},
      {midiseq::WriteDeltaMUS, 239, QByteArray::fromHex("EF")},
      {midiseq::WriteDeltaMUS, 240, QByteArray::fromHex("F800")},
      {midiseq::WriteDeltaMUS, 500, QByteArray::fromHex("F8F814")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Encoded(c.write, c.value).toHex(' '), c.bytes.toHex(' ')) << c.value;
}

TEST(AnsiText, Windows1252BothWaysWithAQuestionMarkForTheRest) {
  const QString text = QString::fromUtf8("Grüße – 5 € ‰");
  const QByteArray ansi = midiseq::ToAnsi(text);
  // The literal is split after \xDF because a hex escape would take the following "e" as one more
  // digit.
  EXPECT_EQ(ansi, QByteArray("Gr\xFC\xDF"
                             "e \x96 5 \x80 \x89"));
  EXPECT_EQ(midiseq::FromAnsi(ansi), text);
  EXPECT_EQ(midiseq::ToAnsi(QString::fromUtf8("日本 🎵 \u0085")), QByteArray("?? ? ?"));
  // These five bytes have no character in Windows-1252 but must survive a round trip. The control
  // character U+0085 above does not: its byte value belongs to another character there, so it
  // becomes a question mark.
  EXPECT_EQ(midiseq::ToAnsi(midiseq::FromAnsi("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
}

}  // namespace

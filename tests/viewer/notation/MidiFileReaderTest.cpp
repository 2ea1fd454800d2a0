// The byte reader: a read that does not fit returns 0 or empty and leaves the offset.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "viewer/notation/MidiFileReader.h"

namespace {

using clefwarden::TByteAry;
using clefwarden::TMidiFileReader;

// The 3 in the last names is the count that Perform passes to the call.
enum class Op { Byte, Short, Int, Varlen, Peek, Bytes3, Ascii3, Skip3 };

struct Step {
  Op op;
  int64_t value;  // the number read; for Bytes3 and Ascii3 the count of what came back
  int offset;     // the offset after the read
};

struct ReaderCase {
  const char* name;
  TByteAry data;
  std::vector<Step> steps;
};

// Brings the different results to one integer type, so that a table row can hold any of them. Skip
// returns nothing and counts as 0, which leaves the offset as its real check.
int64_t Perform(TMidiFileReader& r, Op op) {
  switch (op) {
    case Op::Byte:
      return r.ReadByte();
    case Op::Short:
      return r.ReadShort();
    case Op::Int:
      return r.ReadInt();
    case Op::Varlen:
      return r.ReadVarlen();
    case Op::Peek:
      return r.Peek();
    case Op::Bytes3:
      return static_cast<int64_t>(r.ReadBytes(3).size());
    case Op::Ascii3:
      return r.ReadAscii(3).size();
    case Op::Skip3:
      r.Skip(3);
      return 0;
  }
  // Each enumerator returns above; this is reached just by a value outside the enumeration.
  return -1;
}

class ReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCases, ReadsOrLeavesTheOffset) {
  // One reader runs through all steps of a case, so each step starts at the offset the one before
  // it left.
  TMidiFileReader reader(GetParam().data);
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& s = GetParam().steps[i];
    EXPECT_EQ(Perform(reader, s.op), s.value) << "step " << i;
    EXPECT_EQ(reader.GetOffset(), s.offset) << "step " << i;
  }
}

// Varlen values traced: 81 80 80 00 is 1 shifted left by 21, or 2097152. In 8F FF FF FF the groups
// 15, 127, 127, 127 make 33554431; the fourth byte ends the number although its top bit is set,
// and 7F stays unread. A lone 81 is 1 shifted left by 7, or 128. After a refused Short the single
// byte can still be read.
INSTANTIATE_TEST_SUITE_P(
    Reads, ReaderCases,
    ::testing::Values(
        ReaderCase{"IntThenNothingLeft",
                   {0x00, 0x00, 0x01, 0xE0},
                   {{Op::Int, 480, 4}, {Op::Byte, 0, 4}, {Op::Peek, 0, 4}}},
        ReaderCase{"NegativeInt", {0xFF, 0xFF, 0xFF, 0xFE}, {{Op::Int, -2, 4}}},
        ReaderCase{"Short", {0x12, 0x34}, {{Op::Short, 0x1234, 2}}},
        ReaderCase{"ShortThatDoesNotFit",
                   {0x12},
                   {{Op::Short, 0, 0}, {Op::Int, 0, 0}, {Op::Byte, 0x12, 1}}},
        ReaderCase{"VarlenOfFourBytes", {0x81, 0x80, 0x80, 0x00}, {{Op::Varlen, 2097152, 4}}},
        ReaderCase{"VarlenStopsAfterFourBytes",
                   {0x8F, 0xFF, 0xFF, 0xFF, 0x7F},
                   {{Op::Varlen, 33554431, 4}, {Op::Peek, 0x7F, 4}}},
        ReaderCase{"VarlenCutByTheEndCountsTheMissingByteAsZero", {0x81}, {{Op::Varlen, 128, 1}}},
        ReaderCase{"RunsThatDoNotFit",
                   {1, 2},
                   {{Op::Bytes3, 0, 0}, {Op::Ascii3, 0, 0}, {Op::Skip3, 0, 0}, {Op::Peek, 1, 0}}},
        ReaderCase{"RunsThatFitToTheLastByte",
                   {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'},
                   {{Op::Ascii3, 3, 3}, {Op::Bytes3, 3, 6}, {Op::Skip3, 0, 9}}},
        ReaderCase{"NoData", {}, {{Op::Byte, 0, 0}, {Op::Varlen, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiFileReader, TextIsWindows1252) {
  TMidiFileReader reader(TByteAry{'L', 0xE9, 0x80});
  // 0xE9 is the same letter in Latin-1, but 0x80 becomes the euro sign in Windows-1252 alone.
  EXPECT_EQ(reader.ReadAscii(3), QString::fromUtf8("L\u00E9\u20AC"));
}

TEST(MidiFileReader, FileAndStreamGiveTheirWholeData) {
  // The length is given because the data holds zero bytes, at which the literal would otherwise be
  // cut.
  const QByteArray bytes("MThd\0\0\0\6", 8);
  QTemporaryDir dir;
  QFile file(dir.filePath("a.mid"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  // Closing flushes the data before the reader opens the same path.
  file.close();
  const TByteAry expected(bytes.begin(), bytes.end());
  EXPECT_EQ(TMidiFileReader(dir.filePath("a.mid")).GetData(), expected);

  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  // The position is moved away from the start to show that the stream is still read whole and that
  // the reader's own offset begins at 0.
  buffer.seek(5);
  TMidiFileReader fromStream(buffer);
  EXPECT_EQ(fromStream.GetData(), expected);
  EXPECT_EQ(fromStream.GetOffset(), 0);

  // A file that cannot be opened gives empty data and no exception.
  EXPECT_TRUE(TMidiFileReader(dir.filePath("missing.mid")).GetData().empty());
}

}  // namespace

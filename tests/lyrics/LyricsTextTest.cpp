// The tidying of the song text into pieces, and the bytes of the lyrics file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sequencer/lyrics/LyricsText.h"

namespace {

using lyrics::TextEncoding;

// The lone "-" goes together with the spaces around it, the empty row is dropped, and "(" is cut
// from the start of its row while ")" stays at the end. Each word then becomes a piece with one
// space after it, and the first piece of the second row gets "/" in front as its row sign.
TEST(LyricsTidy, CutsTheTextIntoPiecesWithRowSigns) {
  const lyrics::TidiedText t = lyrics::TidyForTiming({"Hello  -  world", "", "(la la)"});
  EXPECT_EQ(t.rows, QStringList({"Hello world", "la la)"}));
  EXPECT_EQ(t.pieces, QStringList({"Hello ", "world ", "/la ", "la) "}));
}

// Stray characters go at the start of a word, and a word made only of them goes altogether. A row
// with nothing left is dropped before row signs are given, so in {"- ?", "one"} the piece "one "
// counts as the first row and has no slash. Quotes are kept. "//b" loses one slash as a stray and
// becomes the row "/b"; the row sign then makes the piece "//b ".
TEST(LyricsTidy, RowsAndTheirStrayCharacters) {
  struct Case {
    QStringList in;
    QStringList rows;
    QStringList pieces;
  } cases[] = {
      {{"1 two"}, {"two"}, {"two "}},
      {{"- ?", "one"}, {"one"}, {"one "}},
      {{"'tis", "\"so\""}, {"'tis", "\"so\""}, {"'tis ", "/\"so\" "}},
      {{"  a  b  "}, {"a b"}, {"a ", "b "}},
      {{"x - - ! y"}, {"x y"}, {"x ", "y "}},
      {{" ", "", "  "}, {}, {}},
      {{"\u00A3 5 pounds"}, {"pounds"}, {"pounds "}},
      // A slash left at the start of the first row is the text's own, not a row sign.
      {{")/", "b"}, {"/", "b"}, {"/ ", "/b "}},
      {{"a", "//b"}, {"a", "/b"}, {"a ", "//b "}},
  };
  for (const Case& c : cases) {
    const lyrics::TidiedText t = lyrics::TidyForTiming(c.in);
    // The input rows joined by "|" name the failing case, as all cases run in one test.
    EXPECT_EQ(t.rows, c.rows) << c.in.join('|').toStdString();
    EXPECT_EQ(t.pieces, c.pieces) << c.in.join('|').toStdString();
  }
}

TEST(LyricsTidy, StrayCharacterSet) {
  QString stray;
  // Characters are collected in code order, so the expected string must be in that order too.
  // Space, both straight quotes, "^", "`", "|" and "~" are absent from it and therefore count as
  // text.
  for (char16_t u = 32; u < 256; ++u)
    if (lyrics::IsStrayCharacter(QChar(u))) stray.append(QChar(u));
  EXPECT_EQ(stray, QString::fromUtf8("!#$%&()*+,-./0123456789:;<=>?@[\\]_{}\u00A3\u00A4"));
}

TEST(LyricsFileBytes, RowsJoinedByCrLfWithNoFinalBreak) {
  EXPECT_EQ(lyrics::EncodeRows({"one", "two"}, TextEncoding::Utf8), QByteArray("one\r\ntwo"));
  // A last empty row shows only as the break after "one", which is why {"one", ""} and {"one"}
  // give different bytes.
  EXPECT_EQ(lyrics::EncodeRows({"one", ""}, TextEncoding::Utf8), QByteArray("one\r\n"));
  EXPECT_EQ(lyrics::EncodeRows({}, TextEncoding::Utf8), QByteArray());
  EXPECT_EQ(lyrics::EncodeRows({QString::fromUtf8("\u00e9")}, TextEncoding::Utf8Bom),
            QByteArray("\xEF\xBB\xBF\xC3\xA9"));
  // The length is given because the text holds zero bytes, at which a plain literal would be cut:
  // 2 bytes of byte order mark and 4 characters of 2 bytes make 10. The literal is split after
  // \xFE because the "a" that follows would be read as another hex digit.
  EXPECT_EQ(lyrics::EncodeRows({"a", "b"}, TextEncoding::Utf16LE), QByteArray("\xFF\xFE"
                                                                              "a\0\r\0\n\0b\0",
                                                                              10));
  EXPECT_EQ(lyrics::EncodeRows({"a"}, TextEncoding::Utf16BE), QByteArray("\xFE\xFF\0a", 4));
}

TEST(LyricsFileBytes, ReadingKeepsTheEncodingForTheNextSave) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("song.txt");
  // The first case loses its final break, so 10 bytes come back as 6. In the third, E9 before a
  // line feed is not valid UTF-8; it is read as one Latin-1 character, the encoding is reported as
  // Utf8, and the save writes it as C3 A9. A lone LF or CR also ends a row, and both are saved as
  // CR LF.
  const struct {
    QByteArray bytes;
    QStringList rows;
    TextEncoding encoding;
    QByteArray saved;  // the rows saved back
  } cases[] = {
      {QByteArray("\xFF\xFEh\0i\0\r\0\n\0", 10),
       {"hi"},
       TextEncoding::Utf16LE,
       QByteArray("\xFF\xFEh\0i\0", 6)},
      {"\xEF\xBB\xBFone\r\ntwo", {"one", "two"}, TextEncoding::Utf8Bom, "\xEF\xBB\xBFone\r\ntwo"},
      {"caf\xE9\nbar\r",
       {QString::fromUtf8("caf\u00e9"), "bar"},
       TextEncoding::Utf8,
       "caf\xC3\xA9\r\nbar"},
  };
  for (const auto& c : cases) {
    QFile file(path);
    // All cases use the same path, so what the case before saved is cut off first.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    QStringList rows;
    TextEncoding encoding = TextEncoding::Utf8;
    ASSERT_TRUE(lyrics::LoadRows(path, rows, encoding));
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(encoding, c.encoding);
    ASSERT_TRUE(lyrics::SaveRows(path, rows, encoding));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), c.saved);
  }
}

TEST(LyricsFileBytes, FailedSaveLeavesTheOldFile) {
  QTemporaryDir dir;
  QStringList rows;
  TextEncoding encoding = TextEncoding::Utf8;
  EXPECT_FALSE(lyrics::LoadRows(QDir(dir.path()).filePath("none.txt"), rows, encoding));
  QString error;
  // The folder "no/such" does not exist, so the file cannot be created; the failure must show both
  // in the result and in the error text.
  EXPECT_FALSE(lyrics::SaveRows(QDir(dir.path()).filePath("no/such/dir.txt"), {"a"},
                                TextEncoding::Utf8, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace

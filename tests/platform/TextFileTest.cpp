#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "platform/core/ReplaceFile.h"
#include "platform/core/TextFile.h"
#include "tests/FileSizeLimit.h"

namespace {

TEST(TextFile, DecodesAndSplitsLikeTheStringLists) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"CR LF after every line", "Zentrillo7PropFile\r\n1\r\n", {"Zentrillo7PropFile", "1"}},
      {"no break after the last line", "a\r\nb", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"mixed breaks and empty lines", "a\r\n\r\n\nb\r", {"a", "", "", "b"}},
      {"final break starts no line", "a\r\n", {"a"}},
      {"empty file", "", {}},
      {"UTF-8 signature",
       "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n",
       {QString::fromUtf8("\xC3\xA9t\xC3\xA9")}},
      {"UTF-16 LE signature",
       QByteArray("\xFF\xFE"
                  "a\0\r\0\n\0b\0",
                  10),
       {"a", "b"}},
      {"UTF-16 BE signature", QByteArray("\xFE\xFF\0a\0\n\0b", 8), {"a", "b"}},
      {"valid UTF-8 without signature", "Dal \xC3\xBC\r\n", {QString::fromUtf8("Dal \xC3\xBC")}},
      {"Windows-1252 bytes",
       "caf\xE9 \x80 \x93x\x94\r\n",
       {QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SplitLines(platform::DecodeText(c.bytes)), c.lines) << c.name;
  }
}

TEST(TextFile, WritesUtf8WithCrLfAndRoundTrips) {
  EXPECT_EQ(platform::EncodeLines({"a", QString::fromUtf8("\xC3\xA9")}),
            QByteArray("a\r\n\xC3\xA9\r\n"));
  EXPECT_EQ(platform::EncodeLines({"a", "b"}, false), QByteArray("a\r\nb"));
  EXPECT_EQ(platform::EncodeLines({}), QByteArray());

  QTemporaryDir dir;
  const QString path = dir.filePath("p.txt");
  const QStringList lines{"Zentrillo7PropFile", "", "0.5", QString::fromUtf8("\xE2\x82\xAC")};
  ASSERT_TRUE(platform::SaveLines(path, lines));
  QStringList back{"stale"};
  ASSERT_TRUE(platform::LoadLines(path, back));
  EXPECT_EQ(back, lines);
}

TEST(TextFile, FailuresLeaveEverythingAsItWas) {
  QTemporaryDir dir;
  QStringList lines{"kept"};
  QString error;
  EXPECT_FALSE(platform::LoadLines(dir.filePath("missing.txt"), lines, &error));
  EXPECT_EQ(lines, QStringList{"kept"});
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(platform::SaveLines(dir.filePath("no/such/folder/x.txt"), lines, &error));
}

TEST(TextFile, ASaveCutShortByAFullDiskFailsAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("lines.txt");
  ASSERT_TRUE(platform::SaveLines(path, {"old"}));
  const QStringList longer(2000, QStringLiteral("a line of the new file"));
  QString error;
  {
    test_support::FileSizeLimit full(8192);
    ASSERT_TRUE(full.Active());
    EXPECT_FALSE(platform::SaveLines(path, longer, &error));
    EXPECT_FALSE(platform::ReplaceFile(path, QByteArray(9000, 'x')));
    EXPECT_TRUE(platform::ReplaceFile(path, QByteArray(8000, 'x'))) << "what fits is saved";
    ASSERT_TRUE(platform::SaveLines(path, {"old"}));
  }
  EXPECT_FALSE(error.isEmpty());
  QStringList back;
  ASSERT_TRUE(platform::LoadLines(path, back));
  EXPECT_EQ(back, QStringList({"old"}));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"lines.txt"}));
}

}  // namespace

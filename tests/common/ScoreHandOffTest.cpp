// The list file of the score hand-off: where it lies, what Zentrillo writes and what the score
// program reads from it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/ScoreHandOff.h"
#include "tests/FileBytes.h"

namespace {

using namespace score_handoff;
using test_support::ReadAll;
using test_support::WriteAll;

TEST(ScoreHandOff, TheListFileMustNameExactlyOneExistingFile) {
  QTemporaryDir temp;
  const QString song = QDir(temp.path()).filePath("song.mid");
  ASSERT_TRUE(WriteAll(song, "x"));
  const QString list = MidiListFile(HandOffFolder(temp.path()));
  EXPECT_EQ(list, QDir(temp.path()).filePath("Zentrillo72/Zentrillo7MidiFile.ztlmid"));
  EXPECT_EQ(ReadMidiListFile(list), std::nullopt);  // no list
  QDir().mkpath(QDir(temp.path()).filePath("Zentrillo72"));
  const QByteArray path = song.toUtf8();
  struct TCase {
    QByteArray text;
    bool opens;
  } cases[] = {
      {path + "\r\n", true},
      {path, true},
      {path + "\n", true},
      {path + "\r\n\r\n", false},  // the path and an empty second line
      {path + "\r\n" + path + "\r\n", false},
      {"", false},
      {"\r\n", false},
      {path + "x\r\n", false},                 // a file that does not exist
      {temp.path().toUtf8() + "\r\n", false},  // a folder
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(WriteAll(list, c.text));
    EXPECT_EQ(ReadMidiListFile(list).has_value(), c.opens) << c.text.toStdString();
  }
  ASSERT_TRUE(WriteAll(list, path + "\r\n"));
  EXPECT_EQ(ReadMidiListFile(list), song);
  QFile listFile(list);
  ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(listFile.readAll(), path + "\r\n");  // only read
}

TEST(ScoreHandOff, AListInWindows1252NamesItsFile) {
  QTemporaryDir temp;
  const QString song = QDir(temp.path()).filePath(QString::fromUtf8("Lied f\xc3\xbcr dich.mid"));
  ASSERT_TRUE(WriteAll(song, "x"));
  QDir().mkpath(QDir(temp.path()).filePath("Zentrillo72"));
  QByteArray ansi = temp.path().toUtf8() + "/Lied f\xfcr dich.mid\r\n";
  const QString list = MidiListFile(HandOffFolder(temp.path()));
  ASSERT_TRUE(WriteAll(list, ansi));
  EXPECT_EQ(ReadMidiListFile(list), song);
}

// What one program writes the other reads: the path as the file system spells it, CR LF.
TEST(ScoreHandOff, TheWrittenListNamesTheSongForTheReader) {
  QTemporaryDir temp;
  const QString folder = HandOffFolder(temp.path());
  const QString list = MidiListFile(folder);
  QString error;
  EXPECT_FALSE(WriteMidiListFile(list, "/x.mid", &error)) << "no hand-off folder yet";
  EXPECT_EQ(error, QStringLiteral("No such file or directory"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString song = QDir(temp.path()).filePath(QString::fromUtf8("Lied f\xc3\xbcr dich.mid"));
  ASSERT_TRUE(WriteAll(song, "x"));
  ASSERT_TRUE(WriteAll(list, "an older list naming something else\r\n"));
  ASSERT_TRUE(WriteMidiListFile(list, song, &error));
  EXPECT_EQ(ReadAll(list), QFile::encodeName(song) + "\r\n");
  EXPECT_EQ(ReadMidiListFile(list), song);
}

}  // namespace

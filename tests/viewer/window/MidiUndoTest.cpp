// The history snapshots' names, search and deletion, and the reading of the MIDI list file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "viewer/window/MidiUndo.h"

namespace {

using namespace clefwarden;

void Touch(const QString& path, const QByteArray& bytes = "x") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(MidiUndo, NamesFollowTheSongAndTheLowerCaseExtension) {
  EXPECT_EQ(SongNameOf(QStringLiteral("/a/b/SONG.KAR")), QStringLiteral("SONG"));
  EXPECT_EQ(SongNameOf(QStringLiteral("/a/my.song.mid")), QStringLiteral("my.song"));
  EXPECT_EQ(LowerExtensionOf(QStringLiteral("/a/SONG.KAR")), QStringLiteral(".kar"));
  EXPECT_EQ(LowerExtensionOf(QStringLiteral("/a/song")), QString());
  EXPECT_EQ(
      UndoSnapshotPath(QStringLiteral("/t"), QStringLiteral("SONG"), 12, QStringLiteral(".kar")),
      QStringLiteral("/t/Zentrillo SONG UndoRedo12.kar"));
}

TEST(MidiUndo, SearchAndDeletionCoverBothExtensionsUpToOneHundred) {
  QTemporaryDir temp;
  const QString t = temp.path();
  const QString s = QStringLiteral("song");
  EXPECT_EQ(HighestUndoSnapshot(t, s), 0);
  Touch(UndoSnapshotPath(t, s, 0, ".mid"));
  EXPECT_EQ(HighestUndoSnapshot(t, s), 0);  // 0 is never a step of the history
  Touch(UndoSnapshotPath(t, s, 3, ".mid"));
  Touch(UndoSnapshotPath(t, s, 7, ".kar"));
  Touch(UndoSnapshotPath(t, s, 101, ".mid"));
  Touch(UndoSnapshotPath(t, QStringLiteral("other"), 9, ".mid"));
  EXPECT_EQ(HighestUndoSnapshot(t, s), 7);

  DeleteUndoSnapshots(t, s, 5);
  EXPECT_EQ(HighestUndoSnapshot(t, s), 3);
  DeleteUndoSnapshots(t, s);
  EXPECT_FALSE(QFile::exists(UndoSnapshotPath(t, s, 0, ".mid")));
  EXPECT_FALSE(QFile::exists(UndoSnapshotPath(t, s, 3, ".mid")));
  EXPECT_TRUE(QFile::exists(UndoSnapshotPath(t, s, 101, ".mid")));
  EXPECT_TRUE(QFile::exists(UndoSnapshotPath(t, QStringLiteral("other"), 9, ".mid")));
}

TEST(MidiUndo, CopyReplacesWholeOrNotAtAll) {
  QTemporaryDir temp;
  const QString from = QDir(temp.path()).filePath("a.mid");
  const QString to = QDir(temp.path()).filePath("b.mid");
  Touch(from, "new bytes");
  Touch(to, "old");
  EXPECT_TRUE(CopyFileReplacing(from, to));
  QFile copied(to);
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_EQ(copied.readAll(), QByteArray("new bytes"));
  EXPECT_FALSE(CopyFileReplacing(QDir(temp.path()).filePath("missing.mid"), to));
  EXPECT_FALSE(CopyFileReplacing(from, QDir(temp.path()).filePath("gone/b.mid")));
}

TEST(MidiUndo, TheListFileMustNameExactlyOneExistingFile) {
  QTemporaryDir temp;
  const QString song = QDir(temp.path()).filePath("song.mid");
  Touch(song);
  const QString list = MidiListFilePath(temp.path());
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
    Touch(list, c.text);
    EXPECT_EQ(ReadMidiListFile(list).has_value(), c.opens) << c.text.toStdString();
  }
  Touch(list, path + "\r\n");
  EXPECT_EQ(ReadMidiListFile(list), song);
  QFile listFile(list);
  ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(listFile.readAll(), path + "\r\n");  // only read
}

TEST(MidiUndo, AListInWindows1252NamesItsFile) {
  QTemporaryDir temp;
  const QString song = QDir(temp.path()).filePath(QString::fromUtf8("Lied f\xc3\xbcr dich.mid"));
  Touch(song);
  QDir().mkpath(QDir(temp.path()).filePath("Zentrillo72"));
  QByteArray ansi = temp.path().toUtf8() + "/Lied f\xfcr dich.mid\r\n";
  Touch(MidiListFilePath(temp.path()), ansi);
  EXPECT_EQ(ReadMidiListFile(MidiListFilePath(temp.path())), song);
}

}  // namespace

// The history snapshots' names, search and deletion.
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

}  // namespace

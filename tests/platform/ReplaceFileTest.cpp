// The one routine that replaces a file: a failed write (a full disk) leaves the old file whole
// and no temporary file beside it, and says why in the system's own words.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "platform/core/ReplaceFile.h"
#include "tests/FileBytes.h"
#include "tests/FileSizeLimit.h"

namespace {

namespace seam = platform::replace_file_seam;
using test_support::ReadAll;

QStringList Entries(const QTemporaryDir& dir) {
  return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Disks that fill up part-way through the new file.
ssize_t FullAtOnce(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
ssize_t FullAfter100(int fd, const void* data, size_t size) {
  static thread_local off_t written = 0;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at == 0) written = 0;
  if (written >= 100) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t n = ::write(fd, data, std::min<size_t>(size, 100 - written));
  if (n > 0) written += n;
  return n;
}
ssize_t TakesNothing(int, const void*, size_t) {
  return 0;
}

class WriteGuard {
 public:
  explicit WriteGuard(seam::WriteFunction write) { seam::SetWriteForTests(write); }
  ~WriteGuard() { seam::SetWriteForTests(nullptr); }
};

TEST(ReplaceFile, AFullDiskSaysSoAndKeepsTheOldFile) {
  const struct {
    const char* name;
    seam::WriteFunction write;
  } disks[] = {{"full from the start", FullAtOnce},
               {"full after 100 bytes", FullAfter100},
               {"a write that takes nothing", TakesNothing}};
  for (const auto& disk : disks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("song.ztl");
    ASSERT_TRUE(platform::ReplaceFile(path, "old contents\r\n"));
    QString error;
    {
      WriteGuard full(disk.write);
      EXPECT_FALSE(platform::ReplaceFile(path, QByteArray(5000, 'n'), &error)) << disk.name;
    }
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOSPC))) << disk.name;
    EXPECT_EQ(error, QStringLiteral("No space left on device")) << disk.name;
    EXPECT_EQ(ReadAll(path), QByteArray("old contents\r\n")) << disk.name;
    EXPECT_EQ(Entries(dir), QStringList{"song.ztl"}) << disk.name << ": no temporary file left";
  }
}

// The same through the kernel: a file size limit cuts the write short as a full disk does.
TEST(ReplaceFile, ARealShortWriteFailsWithTheSystemsReason) {
  QTemporaryDir dir;
  const QString path = dir.filePath("song.mid");
  ASSERT_TRUE(platform::ReplaceFile(path, "MThd"));
  QString error;
  {
    test_support::FileSizeLimit full(4096);
    ASSERT_TRUE(full.Active());
    EXPECT_FALSE(platform::ReplaceFile(path, QByteArray(10000, 'x'), &error));
    EXPECT_TRUE(platform::ReplaceFile(path, QByteArray(4000, 'y'))) << "what fits is saved";
    ASSERT_TRUE(platform::ReplaceFile(path, "MThd"));
  }
  EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
  EXPECT_EQ(ReadAll(path), QByteArray("MThd"));
  EXPECT_EQ(Entries(dir), QStringList{"song.mid"});
}

TEST(ReplaceFile, KeepsPermissionsAndLinksAndSaysWhyAFolderIsMissing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("song.txt");
  ASSERT_TRUE(platform::ReplaceFile(path, "one"));
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  ASSERT_TRUE(platform::ReplaceFile(path, "two"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const QString link = dir.filePath("link.txt");
  ASSERT_TRUE(QFile::link(path, link));
  ASSERT_TRUE(platform::ReplaceFile(link, "three"));
  EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
  EXPECT_EQ(ReadAll(path), QByteArray("three"));

  QString error;
  EXPECT_FALSE(platform::ReplaceFile(dir.filePath("no/such/folder/x.txt"), "x", &error));
  EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOENT)));

  const QString moved = dir.filePath("moved.txt");
  ASSERT_TRUE(platform::ReplaceFile(moved, "four"));
  ASSERT_TRUE(platform::MoveOver(moved, path));
  EXPECT_EQ(ReadAll(path), QByteArray("four"));
  EXPECT_FALSE(platform::MoveOver(moved, path, &error));
  EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOENT)));
  EXPECT_EQ(Entries(dir), (QStringList{"link.txt", "song.txt"}));
}

}  // namespace

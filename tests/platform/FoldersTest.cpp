#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

#include "platform/core/Folders.h"

namespace {

mode_t ModeOf(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_mode & 0777;
}

TEST(TempFolder, FollowsRuntimeFolderOrFallsBackToPrivateFolder) {
  QTemporaryDir root;
  const QString runtime = QDir(root.path()).filePath("runtime");
  QDir().mkpath(runtime);
  ::chmod(QFile::encodeName(runtime).constData(), 0700);
  const QString tmp = QDir(root.path()).filePath("tmp");
  QDir().mkpath(tmp);
  const uid_t me = ::getuid();
  const QString privateDir = QDir(tmp).filePath(QStringLiteral("zentrillo-%1").arg(me));

  struct Case {
    const char* name;
    std::optional<QString> xdg;
    QString expected;
  } cases[] = {
      {"runtime folder set", runtime, runtime},
      {"runtime folder unset", std::nullopt, privateDir},
      {"runtime folder empty", QString(), privateDir},
      {"runtime folder missing", QDir(root.path()).filePath("gone"), privateDir},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ResolveTempFolder(c.xdg, tmp, me), c.expected) << c.name;
  }
  EXPECT_EQ(ModeOf(privateDir), 0700u);
}

TEST(TempFolder, RefusesPrivateFolderOfAnotherUserOrALink) {
  QTemporaryDir root;
  const uid_t me = ::getuid();
  const QString name = QStringLiteral("zentrillo-%1").arg(me);

  // Owned by another user (needs root to arrange; skipped otherwise).
  if (me == 0) {
    const QString tmp = QDir(root.path()).filePath("other");
    QDir().mkpath(QDir(tmp).filePath(name));
    ASSERT_EQ(::chown(QFile::encodeName(QDir(tmp).filePath(name)).constData(), 65534, 65534), 0);
    EXPECT_TRUE(platform::ResolveTempFolder(std::nullopt, tmp, me).isEmpty());
  }
  // A link planted in place of the folder.
  const QString tmp2 = QDir(root.path()).filePath("link");
  QDir().mkpath(tmp2);
  QDir().mkpath(QDir(root.path()).filePath("target"));
  QFile::link(QDir(root.path()).filePath("target"), QDir(tmp2).filePath(name));
  EXPECT_TRUE(platform::ResolveTempFolder(std::nullopt, tmp2, me).isEmpty());
}

TEST(TempFolder, RuntimeFolderThatOthersCanReachIsNotUsed) {
  QTemporaryDir root;
  const uid_t me = ::getuid();
  const QString tmp = QDir(root.path()).filePath("tmp");
  QDir().mkpath(tmp);
  const QString privateDir = QDir(tmp).filePath(QStringLiteral("zentrillo-%1").arg(me));
  auto folder = [&](const char* name, mode_t mode) {
    const QString path = QDir(root.path()).filePath(name);
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
  };
  const QString open = folder("open", 0755);
  const QString shared = folder("shared", 01777);
  EXPECT_EQ(platform::ResolveTempFolder(open, tmp, me), privateDir);
  EXPECT_EQ(platform::ResolveTempFolder(shared, tmp, me), privateDir);
  EXPECT_EQ(ModeOf(open), 0755u) << "the runtime folder itself is left alone";
  const QString target = folder("target", 0700);
  const QString link = QDir(root.path()).filePath("link");
  QFile::link(target, link);
  EXPECT_EQ(platform::ResolveTempFolder(link, tmp, me), privateDir);
  if (me == 0) {
    const QString other = folder("other", 0700);
    ASSERT_EQ(::chown(QFile::encodeName(other).constData(), 65534, 65534), 0);
    EXPECT_EQ(platform::ResolveTempFolder(other, tmp, me), privateDir);
  }
}

TEST(TempFolder, ProgramFolderInTheRuntimeFolderMustBeTheUsersOwn) {
  QTemporaryDir root;
  const uid_t me = ::getuid();
  const QString fresh = QDir(root.path()).filePath("Zentrillo72");
  EXPECT_TRUE(platform::EnsurePrivateFolder(fresh, me));
  EXPECT_EQ(ModeOf(fresh), 0700u);
  // One left open is closed to others again.
  ::chmod(QFile::encodeName(fresh).constData(), 0777);
  EXPECT_TRUE(platform::EnsurePrivateFolder(fresh, me));
  EXPECT_EQ(ModeOf(fresh), 0700u);
  // A link planted in its place, or a plain file, is refused.
  const QString planted = QDir(root.path()).filePath("planted");
  QDir().mkpath(QDir(root.path()).filePath("elsewhere"));
  QFile::link(QDir(root.path()).filePath("elsewhere"), planted);
  EXPECT_FALSE(platform::EnsurePrivateFolder(planted, me));
  if (me == 0) {
    const QString other = QDir(root.path()).filePath("other");
    QDir().mkpath(other);
    ASSERT_EQ(::chown(QFile::encodeName(other).constData(), 65534, 65534), 0);
    EXPECT_FALSE(platform::EnsurePrivateFolder(other, me));
  } else {
    EXPECT_FALSE(platform::EnsurePrivateFolder(fresh, me + 1));
  }
}

TEST(Folders, DeleteFilesInLeavesFoldersAndHiddenFiles) {
  QTemporaryDir root;
  QDir d(root.path());
  for (const char* f : {"Zentrillo7Undo1.ztl", "list.ztlmid", ".zentrillo.lock"}) {
    QFile file(d.filePath(f));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  d.mkdir("sub");
  platform::DeleteFilesIn(root.path());
  EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{".zentrillo.lock", "sub"}));
}

// The prefix is taken as it is written: characters a pattern would read otherwise match only
// themselves, and a folder with a matching name is left out.
TEST(Folders, FilesStartingWithFindsOnlyThePlainFilesOfThatPrefix) {
  QTemporaryDir root;
  QDir d(root.path());
  const QString prefix = QStringLiteral(".Sång [1]*.txt.");
  for (const QString& f : {prefix + "0a.pending", prefix + "ff.pending", prefix,
                           QStringLiteral(".Sång [1]x.txt.0a.pending"), QStringLiteral("Sång.txt"),
                           QStringLiteral("a") + prefix})
    ASSERT_TRUE(QFile(d.filePath(f)).open(QIODevice::WriteOnly)) << f.toStdString();
  d.mkdir(prefix + "sub");

  QStringList found = platform::FilesStartingWith(root.path(), prefix);
  found.sort();
  EXPECT_EQ(found, (QStringList{prefix, prefix + "0a.pending", prefix + "ff.pending"}));
  EXPECT_EQ(platform::FilesStartingWith(d.filePath("missing"), prefix), QStringList());
}

}  // namespace

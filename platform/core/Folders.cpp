/*
 * Locates, creates and checks folders, and lists or deletes the files in them. For the temporary
 * folder, SystemTempFolder gathers the environment and uid, and ResolveTempFolder tries the
 * runtime folder first, then a per-user one that PrivateFolder makes or checks.
 * EnsurePrivateFolder puts a path of the caller's choice through that same check. An empty string
 * stands for failure on the way.
 */
#include "platform/core/Folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

namespace platform {

QString ProgramFolder() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

namespace {

// A folder only this user can reach: its own, not a link, no access for group or others.
bool IsOwnPrivateFolder(const QString& path, uid_t uid) {
  struct stat st {};
  const QByteArray p = QFile::encodeName(path);
  // lstat looks at the link itself, so a link fails S_ISDIR whatever it points to. Mode 0750 & 077
  // leaves 050 and is refused; 0700 leaves 0.
  return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
         (st.st_mode & 077) == 0 && ::access(p.constData(), W_OK | X_OK) == 0;
}

// Creates or checks the per-user folder; empty when it cannot be trusted.
QString PrivateFolder(const QString& path, uid_t uid) {
  const QByteArray p = QFile::encodeName(path);
  // EEXIST goes on to the checks below, so a repeated call or another process creating the folder
  // first does no harm. Only the last level is created: a missing parent gives an empty result.
  if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(p.constData(), &st) != 0) return {};
  if (!S_ISDIR(st.st_mode) || st.st_uid != uid) return {};
  // Wider or narrower modes are corrected, so 0755 becomes 0700. This has to follow the link and
  // owner checks, since chmod follows links.
  if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0) return {};
  return path;
}

}  // namespace

QString ResolveTempFolder(const std::optional<QString>& xdgRuntimeDir, const QString& tempPath,
                          uid_t uid) {
  // The runtime folder is taken only as it stands; unlike the per-user folder, its mode is never
  // changed here.
  if (xdgRuntimeDir && !xdgRuntimeDir->isEmpty() && IsOwnPrivateFolder(*xdgRuntimeDir, uid))
    return QDir::cleanPath(*xdgRuntimeDir);
  return PrivateFolder(QDir(tempPath).filePath(QStringLiteral("zentrillo-%1").arg(uid)), uid);
}

bool EnsurePrivateFolder(const QString& path, uid_t uid) {
  return !path.isEmpty() && !PrivateFolder(path, uid).isEmpty();
}

bool EnsurePrivateFolder(const QString& path) {
  return EnsurePrivateFolder(path, ::getuid());
}

QString SystemTempFolder() {
  std::optional<QString> xdg;
  if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return ResolveTempFolder(xdg, QDir::tempPath(), ::getuid());
}

QString MusicFolder() {
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
}

QString PublicFolder() {
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

bool FolderExists(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isDir();
}

bool EnsureFolder(const QString& path) {
  return !path.isEmpty() && QDir().mkpath(path);
}

void DeleteFilesIn(const QString& folder) {
  QDir dir(folder);
  if (!dir.exists()) return;
  const auto files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
  for (const QFileInfo& f : files) QFile::remove(f.absoluteFilePath());
}

QStringList FilesStartingWith(const QString& folder, const QString& prefix) {
  QStringList names;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return names;
  const QByteArray start = QFile::encodeName(prefix);
  while (const dirent* entry = ::readdir(dir)) {
    // Names are compared as raw bytes before any decoding, so an entry that does not match costs
    // neither a QString nor a stat.
    if (std::strncmp(entry->d_name, start.constData(), static_cast<size_t>(start.size())) != 0)
      continue;
    const QString name = QFile::decodeName(entry->d_name);
    // Some file systems report DT_UNKNOWN, and only then is the file itself looked up.
    if (entry->d_type == DT_REG ||
        (entry->d_type == DT_UNKNOWN && QFileInfo(QDir(folder).filePath(name)).isFile()))
      names << name;
  }
  ::closedir(dir);
  return names;
}

}  // namespace platform

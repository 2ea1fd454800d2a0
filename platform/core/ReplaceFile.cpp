#include "platform/core/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::atomic<replace_file_seam::WriteFunction> gWrite{nullptr};

ssize_t WriteSome(int fd, const char* data, size_t size) {
  const replace_file_seam::WriteFunction write = gWrite.load();
  return write ? write(fd, data, size) : ::write(fd, data, size);
}

bool Fail(int err, QString* error) {
  if (error) *error = QString::fromLocal8Bit(std::strerror(err));
  return false;
}

// The file that is replaced: through a link, the one it names.
QString TargetOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString target = info.symLinkTarget();
  return target.isEmpty() ? path : target;
}

// A new file beside `target`, named so that no one else's is taken.
int CreateTemporary(const QString& target, QByteArray& name) {
  const QFileInfo info(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString tail = QString::number(QRandomGenerator::global()->generate64(), 36);
    name = QFile::encodeName(
        info.dir().filePath(u'.' + info.fileName() + u'.' + tail + QStringLiteral(".new")));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  for (size_t left = static_cast<size_t>(bytes.size()); left > 0;) {
    const ssize_t n = WriteSome(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {  // a write that takes nothing and says nothing: the disk is full
      errno = ENOSPC;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void SyncFolderOf(const QString& file) {
  const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error) {
  const QByteArray target = QFile::encodeName(TargetOf(path));
  QByteArray temporary;
  const int fd = CreateTemporary(QFile::decodeName(target), temporary);
  if (fd < 0) return Fail(errno, error);
  // The old file's permissions carry over where the file system keeps any.
  struct stat old {};
  if (::stat(target.constData(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temporary.constData());
    return Fail(err, error);
  }
  SyncFolderOf(QFile::decodeName(target));
  return true;
}

bool MoveOver(const QString& from, const QString& to, QString* error) {
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    return Fail(errno, error);
  SyncFolderOf(to);
  return true;
}

namespace replace_file_seam {

WriteFunction SetWriteForTests(WriteFunction write) {
  return gWrite.exchange(write);
}

}  // namespace replace_file_seam

}  // namespace platform

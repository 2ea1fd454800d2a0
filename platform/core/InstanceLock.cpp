/*
 * Holds an flock on a file in the folder; the open descriptor carries the lock, so it is kept
 * until Release, which leaves the file on disk.
 */
#include "platform/core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

namespace platform {

InstanceLock::~InstanceLock() {
  Release();
}

bool InstanceLock::Acquire(const QString& folder) {
  Release();
  if (!QDir().mkpath(folder)) return false;
  const QByteArray path =
      QFile::encodeName(QDir(folder).filePath(QStringLiteral(".zentrillo.lock")));
  // O_CLOEXEC keeps programs started later from inheriting the descriptor, which would hold the
  // lock beyond this process.
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform

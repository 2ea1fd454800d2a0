#pragma once
#include <QString>

namespace platform {

// An exclusive lock held in a folder for the life of the process (or until Release).
// A second process of the same user cannot take it while the first one lives; the kernel
// drops it when the holder ends, however it ends.
class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock file ".zentrillo.lock" in `folder` (created when missing). False when another
  // process holds it or the folder cannot be used.
  bool Acquire(const QString& folder);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform

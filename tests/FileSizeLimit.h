#pragma once
// A full disk for this process: while the guard lives, no file it writes may grow past `bytes`
// (RLIMIT_FSIZE), so a write beyond that fails part-way with EFBIG, as on a full file system.
// SIGXFSZ, which would end the process instead, is ignored meanwhile. Needs no privileges: the
// soft limit only goes down and comes back to where it was.
#include <signal.h>
#include <sys/resource.h>

namespace test_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &oldAction_);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    sigaction(SIGXFSZ, &oldAction_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Active() const { return active_; }

 private:
  rlimit old_{};
  struct sigaction oldAction_ {};
  bool active_ = false;
};

}  // namespace test_support

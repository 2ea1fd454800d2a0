// Stands in for the score program in the export tests. At its start it appends one line to the
// file named by ZT_STANDIN_LOG: its pid, whether the file named by ZT_STANDIN_LIST exists, and
// how many other processes run its executable. Then it waits until it is ended.
#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string ExeOf(const std::string& pid) {
  char buf[PATH_MAX];
  const ssize_t n = readlink(("/proc/" + pid + "/exe").c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

int OthersRunning(const std::string& self) {
  int count = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return -1;
  const std::string own = std::to_string(getpid());
  while (dirent* e = readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9' || own == e->d_name) continue;
    if (ExeOf(e->d_name) == self) ++count;
  }
  closedir(proc);
  return count;
}

}  // namespace

int main() {
  const char* log = std::getenv("ZT_STANDIN_LOG");
  const char* list = std::getenv("ZT_STANDIN_LIST");
  if (log) {
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "%d %d %d\n", int(getpid()), list && access(list, F_OK) == 0 ? 1 : 0,
                   OthersRunning(ExeOf("self")));
      std::fclose(f);
    }
  }
  for (;;) pause();
}

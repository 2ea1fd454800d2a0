// Stands in for the score program in the export tests. At its start it appends one line to the
// file named by ZT_STANDIN_LOG: its pid, whether the file named by ZT_STANDIN_LIST exists, and
// how many other processes run its executable. Then it waits until it is ended.
//
// With ZT_STANDIN_ANSWER set it closes as a score program with unsaved lyric edits does: asked
// to end (SIGTERM), it appends "asked <pid>" to the log and waits for its user's answer, the
// file named by ZT_STANDIN_ANSWER, which it reads and removes. "yes" saves (copies the file
// named by ZT_STANDIN_SAVE_FROM, when set, over the one named by ZT_STANDIN_SAVE_TO) and ends;
// "cancel" keeps it open and says so with the file named by ZT_STANDIN_KEPT.
#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

volatile std::sig_atomic_t asked = 0;

void OnTerm(int) {
  asked = 1;
}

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

void Log(const char* log, const std::string& line) {
  if (!log) return;
  if (FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Waits for the user's answer and takes it.
std::string Answer(const std::string& path) {
  for (;;) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      in.close();
      std::remove(path.c_str());
      return text.str();
    }
    usleep(10000);
  }
}

void CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
}

}  // namespace

int main() {
  const char* log = std::getenv("ZT_STANDIN_LOG");
  const char* list = std::getenv("ZT_STANDIN_LIST");
  const std::string answers = Env("ZT_STANDIN_ANSWER");
  if (!answers.empty()) std::signal(SIGTERM, OnTerm);
  Log(log, std::to_string(getpid()) + (list && access(list, F_OK) == 0 ? " 1 " : " 0 ") +
               std::to_string(OthersRunning(ExeOf("self"))));
  if (answers.empty())
    for (;;) pause();
  for (;;) {
    usleep(10000);
    if (!asked) continue;
    asked = 0;
    Log(log, "asked " + std::to_string(getpid()));
    if (Answer(answers) == "yes") {
      if (!Env("ZT_STANDIN_SAVE_FROM").empty())
        CopyFile(Env("ZT_STANDIN_SAVE_FROM"), Env("ZT_STANDIN_SAVE_TO"));
      return 0;
    }
    std::ofstream(Env("ZT_STANDIN_KEPT")).put('\n');
  }
}

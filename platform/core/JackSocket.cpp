#include "platform/core/JackSocket.h"

#include <dirent.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {

bool JackServerSocketExists() {
  const char* env = std::getenv("JACK_DEFAULT_SERVER");
  const std::string name = env && *env ? env : "default";
  // The server's first socket is jack_<name>_<uid>_0; the uid is left open, as a server started
  // for every user of the machine may run under another one.
  const std::string prefix = "jack_" + name + "_";
  DIR* dir = opendir("/dev/shm");
  if (!dir) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view file(entry->d_name);
    if (file.size() <= prefix.size() + 2 || !file.starts_with(prefix) || !file.ends_with("_0"))
      continue;
    const std::string_view uid = file.substr(prefix.size(), file.size() - prefix.size() - 2);
    if (uid.find_first_not_of("0123456789") == std::string_view::npos) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace platform

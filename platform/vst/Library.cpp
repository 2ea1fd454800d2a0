#include "platform/vst/Library.h"

#include <dlfcn.h>

#include <QFile>

namespace platform::vst {

bool Library::Open(const QString& path, QString* error) {
  Close();
  dlerror();
  handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* text = dlerror();
    if (error) *error = QString::fromLocal8Bit(text ? text : "cannot load the library");
    return false;
  }
  return true;
}

void Library::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* Library::Symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace platform::vst

#pragma once
// A shared library loaded with dlopen, unloaded when the object goes.
#include <QString>

namespace platform::vst {

class Library {
 public:
  Library() = default;
  ~Library() { Close(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // False with the loader's error text.
  bool Open(const QString& path, QString* error);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  void* Handle() const { return handle_; }
  void* Symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace platform::vst

#pragma once
// Small helpers shared by the libFuzzer targets.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz_support {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Lines that a UTF-8 file can hold and give back unchanged: well-formed UTF-16 and no
// zero-width no-break space at the very start (written first, it reads as a signature).
inline bool Representable(const QStringList& lines) {
  for (const QString& line : lines)
    if (!QStringView(line).isValidUtf16()) return false;
  return lines.isEmpty() || !lines.first().startsWith(QChar(0xFEFF));
}

// Stops the run with a message: libFuzzer keeps the input that got here.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

}  // namespace fuzz_support

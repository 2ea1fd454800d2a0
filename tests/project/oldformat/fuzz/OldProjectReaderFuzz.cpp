// libFuzzer target over the older project file reader. An input whose first byte is odd is read
// as a whole file; otherwise it edits the blank song: each of its lines names, in its first two
// bytes, a line of the song to replace with the rest, so that every conversion is reached.
// Whatever reads must write a file of 1603 lines that reads back to the same bytes.
#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "project/oldformat/OldProjectFile.h"

namespace {

QByteArray EditedBlankSong(const uint8_t* data, size_t size) {
  static const QStringList blank = [] {
    QStringList lines = QString::fromUtf8(oldformat::WriteOldProjectBytes({})).split("\r\n");
    lines.removeLast();
    return lines;
  }();
  QStringList lines = blank;
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const QByteArray& edit : input.split('\n')) {
    if (edit.size() < 2) continue;
    const int n = (static_cast<uint8_t>(edit[0]) << 8 | static_cast<uint8_t>(edit[1])) %
                  oldformat::kLineCount;
    lines[n] = QString::fromUtf8(edit.mid(2));
  }
  return (lines.join("\r\n") + "\r\n").toUtf8();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes = data[0] % 2 ? QByteArray(reinterpret_cast<const char*>(data + 1),
                                                    static_cast<qsizetype>(size - 1))
                                       : EditedBlankSong(data + 1, size - 1);
  const oldformat::OldReadResult read = oldformat::ReadOldProjectBytes(bytes);
  if (!read.ok) return 0;
  const QByteArray written = oldformat::WriteOldProjectBytes(read.value);
  const oldformat::OldReadResult again = oldformat::ReadOldProjectBytes(written);
  if (!again.ok || oldformat::WriteOldProjectBytes(again.value) != written) std::abort();
  if (again.value.encoding == oldformat::TextEncoding::Utf8 &&
      written.count("\r\n") != oldformat::kLineCount)
    std::abort();
  return 0;
}

// libFuzzer target over the project file reader. An input whose first byte is odd is read as a
// whole file; otherwise it edits the blank song: each of its lines names, in its first two bytes,
// a line of the song to replace with the rest, so that every conversion is reached. Whatever
// reads must write a file of 3541 lines that reads back to the same file.
#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "project/format/ProjectReader.h"
#include "project/format/ProjectWriter.h"

namespace {

QByteArray EditedBlankSong(const uint8_t* data, size_t size) {
  static const QStringList blank = [] {
    QStringList lines =
        QString::fromUtf8(project::WriteProjectBytes(project::ProjectValue())).split("\r\n");
    lines.removeLast();
    return lines;
  }();
  QStringList lines = blank;
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const QByteArray& edit : input.split('\n')) {
    if (edit.size() < 2) continue;
    const int n =
        (static_cast<uint8_t>(edit[0]) << 8 | static_cast<uint8_t>(edit[1])) % project::kLineCount;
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
  const project::ReadResult first = project::ReadProjectBytes(bytes);
  if (!first.ok) {
    if (first.error.isEmpty()) std::abort();
    return 0;
  }
  if (!project::TextWithLineBreak(first.value).isEmpty()) std::abort();
  const QByteArray written = project::WriteProjectBytes(first.value);
  if (written.count("\r\n") != project::kLineCount) std::abort();
  const project::ReadResult second = project::ReadProjectBytes(written);
  if (!second.ok || project::WriteProjectBytes(second.value) != written) std::abort();
  return 0;
}

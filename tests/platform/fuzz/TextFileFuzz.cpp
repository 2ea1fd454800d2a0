// libFuzzer target over the text-file reader: any bytes decode and split into lines without a
// crash, and lines read, written back and read again are the same lines.
#include "platform/core/TextFile.h"
#include "tests/FuzzSupport.h"

using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz_support::Bytes(data, size);
  const QStringList lines = platform::SplitLines(platform::DecodeText(bytes));
  for (const QString& line : lines)
    Check(!line.contains(u'\r') && !line.contains(u'\n'), "a line holds a line break");
  Check(platform::DecodeCp1252(bytes).size() == bytes.size(),
        "Windows-1252 is one byte a character");

  if (!fuzz_support::Representable(lines)) return 0;
  const QByteArray written = platform::EncodeLines(lines);
  Check(platform::SplitLines(platform::DecodeText(written)) == lines, "lines changed by a save");
  // Without the final break the same lines come back, unless the last one was empty.
  const QStringList trimmed =
      platform::SplitLines(platform::DecodeText(platform::EncodeLines(lines, false)));
  QStringList expected = lines;
  if (!expected.isEmpty() && expected.last().isEmpty()) expected.removeLast();
  Check(trimmed == expected, "lines changed by a save without the final break");
  return 0;
}

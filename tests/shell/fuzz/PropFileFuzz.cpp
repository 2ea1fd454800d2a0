// libFuzzer target over the properties file reader: any file is refused or accepted without a
// crash; an accepted one holds every applied number in its range and is accepted again after it
// is written back.
#include "platform/core/TextFile.h"
#include "shell/PropFile.h"
#include "tests/FuzzSupport.h"

namespace pf = prop_file;
using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList lines =
      platform::SplitLines(platform::DecodeText(fuzz_support::Bytes(data, size)));
  // No colour list (a window that never filled it), a one-entry list and the usual one.
  for (int colors : {0, 1, 147}) {
    pf::Limits limits;
    limits.lyricColors = colors;
    Check(pf::Value(lines, -1) == 0 && pf::Value(lines, static_cast<int>(lines.size())) == 0,
          "a line outside the buffer has a value");
    if (!pf::IsValid(lines, limits)) continue;
    Check(lines.size() == pf::kLineCount && lines.first() == pf::kHeader, "header or length");
    Check(pf::Value(lines, pf::kMidiOut) >= -1, "MIDI output line");
    for (int t = 0; t < 4; ++t) {
      const int v = pf::Value(lines, pf::kFirstInstr + t);
      Check(v >= 0 && v <= 127, "program line");
    }
    const int color = pf::Value(lines, pf::kLyricColor);
    Check(color >= 0 && color < colors, "colour line");
    const int style = pf::Value(lines, pf::kStyle);
    Check(style >= 0 && style < limits.styles, "style line");
    const int font = pf::Value(lines, pf::kLyricFontSize);
    Check(font >= 0 && font < limits.fontSizes, "font size line");
    for (int line : {pf::kSampleRate, pf::kBits}) {
      const int v = pf::Value(lines, line);
      Check(v >= 0 && v <= 3, "rate or bits line");
    }
    for (int line : {pf::kPlayDevice, pf::kRecDevice})
      Check(pf::Value(lines, line) >= -1, "device line");

    if (!fuzz_support::Representable(lines)) continue;
    const QStringList back =
        platform::SplitLines(platform::DecodeText(platform::EncodeLines(lines)));
    Check(back == lines && pf::IsValid(back, limits), "a written file reads back otherwise");
  }
  return 0;
}

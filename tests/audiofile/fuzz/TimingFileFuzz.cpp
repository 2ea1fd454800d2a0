// libFuzzer target over the .lkar timing-file reader: any file is refused or taken whole without
// a crash; a taken one holds its rows and whole pairs, reads back the same after it is written,
// and every piece it lights maps to a range inside the song text.
#include "platform/core/TextFile.h"
#include "sequencer/audiofile/MemoPositions.h"
#include "sequencer/audiofile/TimingFile.h"
#include "tests/FuzzSupport.h"

namespace lt = lyrictiming;
using fuzz_support::Check;

namespace {

// Walks the pairs as the highlight does: each piece follows the one before it in the text.
void LightEveryPiece(const lt::Timing& timing) {
  const MemoPositions map(timing.rows);
  int played = 0;
  for (qsizetype i = 0; i + 1 < timing.pairs.size(); i += 2) {
    Check(lt::ReadNumber(timing.pairs[i]).has_value(), "a position that is not a number");
    const QString& piece = timing.pairs[i + 1];
    const int length = static_cast<int>(piece.size());
    const EditorRange range = ToEditorRange(map, played, length - (piece.startsWith(u'/') ? 1 : 0));
    Check(range.start >= 0 && range.start <= range.end && range.end <= map.EditorLength(),
          "a lit range outside the text");
    played = played > INT32_MAX - length ? INT32_MAX : played + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList lines =
      platform::SplitLines(platform::DecodeText(fuzz_support::Bytes(data, size)));
  // The audio length the file was made for, and one it was not made for.
  lt::Header probe;
  if (lines.size() > 1) lt::SplitHeader(lines[1], probe);
  const int64_t made = lt::ReadNumber(probe.sampCount).value_or(0);
  for (int64_t length : {made, made + 1}) {
    for (bool oldHeading : {false, true}) {
      lt::Timing timing;
      if (lt::Parse(lines, length, oldHeading, timing) != lt::Check::Valid) continue;
      Check(lt::ReadNumber(timing.header.txtCount) == timing.rows.size(), "row count");
      Check(timing.pairs.size() >= 4 && timing.pairs.size() % 2 == 0, "whole pairs");
      Check(timing.rows.size() + timing.pairs.size() + 2 == lines.size(), "lines left over");
      LightEveryPiece(timing);

      const QStringList written = lt::Compose(timing.header, timing.rows, timing.pairs);
      lt::Timing again;
      Check(lt::Parse(written, length, false, again) == lt::Check::Valid, "written file refused");
      Check(again.rows == timing.rows && again.pairs == timing.pairs &&
                lt::JoinHeader(again.header) == lt::JoinHeader(timing.header),
            "written file reads back otherwise");
    }
  }
  for (const QString& line : lines.mid(0, 4))
    if (const std::optional<int32_t> n = lt::ReadNumber(line))
      Check(lt::ReadNumber(QString::number(*n)) == n, "a number does not read back");
  return 0;
}

// libFuzzer target over the lyrics text reader: any file reads as rows in one of its encodings
// without a crash, the rows saved in each encoding read back the same, and the tidying for a
// timing run cuts them into pieces that are whole words.
#include "platform/core/TextFile.h"
#include "sequencer/lyrics/LyricsText.h"
#include "tests/FuzzSupport.h"

using fuzz_support::Check;
using lyrics::TextEncoding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz_support::Bytes(data, size);
  // What LoadRows does with a file's bytes.
  const QStringList rows = platform::SplitLines(platform::DecodeText(bytes));
  const TextEncoding found = lyrics::DetectEncoding(bytes);
  Check(found >= TextEncoding::Utf8 && found <= TextEncoding::Utf16BE, "unknown encoding");

  if (fuzz_support::Representable(rows)) {
    // The save puts no break after the last row: a last empty row does not come back.
    QStringList expected = rows;
    if (!expected.isEmpty() && expected.last().isEmpty()) expected.removeLast();
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LE,
                                  TextEncoding::Utf16BE}) {
      const QByteArray saved = lyrics::EncodeRows(rows, encoding);
      Check(lyrics::DetectEncoding(saved) == encoding || saved.isEmpty(), "encoding not kept");
      Check(platform::SplitLines(platform::DecodeText(saved)) == expected,
            "rows changed by a save");
    }
  }

  const lyrics::TidiedText tidied = lyrics::TidyForTiming(rows);
  Check(tidied.rows.size() <= rows.size(), "tidying made rows");
  for (const QString& piece : tidied.pieces) {
    Check(!piece.isEmpty(), "an empty piece");
    const qsizetype space = piece.indexOf(u' ');
    Check(space < 0 || space == piece.size() - 1, "a piece of more than one word");
  }
  for (const QString& row : tidied.rows) Check(!row.isEmpty(), "an empty tidied row");
  return 0;
}

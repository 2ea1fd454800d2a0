// libFuzzer target over the look for lyrics in a MIDI file: any bytes must be walked without a
// crash or a read past their end, and bytes that do not begin with a header chunk hold none.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "midiexport/sequence/smf/LyricEvents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzer's own buffer, exactly sized, so that the address sanitizer sees any read past it.
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const bool lyrics = midiseq::HoldsLyrics(bytes);
  if (lyrics && !bytes.startsWith("MThd")) std::abort();
  // The same bytes behind a header chunk of its own are looked at as a file's tracks.
  if (!bytes.startsWith("MThd")) {
    const QByteArray file = QByteArray("MThd\0\0\0\6\0\1\0\1\0\x60", 14) + bytes;
    midiseq::HoldsLyrics(file);
  }
  return 0;
}

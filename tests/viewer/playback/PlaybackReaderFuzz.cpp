// libFuzzer target over the playback reader: any bytes must read without a crash, a hang or a
// read past the data, and the conversions must stay defined on whatever was read.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "viewer/playback/MidiFile3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using clefwarden::playback::TMidiFile3;
  TMidiFile3 file;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!file.ReadFromBytes(bytes, QStringLiteral("fuzz.mid"))) return 0;
  for (uint32_t ticks : {1u, file.PlayTicks() / 2, file.PlayTicks(), 0xFFFFFFFFu})
    (void)file.Tick2TimePos(ticks);
  for (uint32_t ms : {1u, file.Duration() / 2, file.Duration(), 0xFFFFFFFFu})
    (void)file.Time2TickPos(ms);
  for (const auto& syllable : file.SyncLyrics()) (void)syllable.Lyric.size();
  return 0;
}

/*
 * Counts the sound packets of an Ogg file from its page headers, without decoding. The scan steps
 * from page to page, tallies finished packets per serial number, and recognises Vorbis and Opus
 * streams by the first bytes of their opening page. Header packets are then subtracted and the
 * playable streams added up.
 */
#include "platform/audio/OggPacketScan.h"

#include <QFile>
#include <cstring>
#include <map>

namespace platform::audio {
namespace {

struct LogicalStream {
  int headerPackets = 0;  // 0: not a stream that is played
  std::int64_t packets = 0;
};

constexpr int kHeaderSize = 27;

}  // namespace

std::int64_t CountOggAudioPackets(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Could not read the file \"%1\".").arg(path);
    return -1;
  }
  std::map<std::uint32_t, LogicalStream> streams;
  const qint64 size = file.size();
  qint64 at = 0;
  unsigned char header[kHeaderSize];
  unsigned char lacing[255];
  while (at + kHeaderSize <= size) {
    file.seek(at);
    if (file.read(reinterpret_cast<char*>(header), kHeaderSize) != kHeaderSize) break;
    if (std::memcmp(header, "OggS", 4) != 0 || header[4] != 0) {
      // Damaged data: look for the next page.
      ++at;
      continue;
    }
    const bool first = header[5] & 0x02;
    std::uint32_t serial = 0;
    // Serves only as a map key, so the machine's byte order does not matter.
    std::memcpy(&serial, header + 14, 4);
    const int segments = header[26];
    if (file.read(reinterpret_cast<char*>(lacing), segments) != segments) break;
    qint64 body = 0;
    for (int i = 0; i < segments; ++i) body += lacing[i];
    LogicalStream& s = streams[serial];
    if (first) {
      char ident[8] = {};
      file.read(ident, sizeof ident);
      if (std::memcmp(ident, "\x01vorbis", 7) == 0)
        s.headerPackets = 3;
      else if (std::memcmp(ident, "OpusHead", 8) == 0)
        s.headerPackets = 2;
    }
    // A lacing value under 255 ends a packet: 255, 255, 10 is one packet of 520 bytes. A packet
    // that runs on into the next page is counted there, where it ends.
    for (int i = 0; i < segments; ++i)
      if (lacing[i] < 255) ++s.packets;
    at += kHeaderSize + segments + body;
  }
  std::int64_t total = 0;
  bool playable = false;
  for (const auto& [serial, s] : streams) {
    if (!s.headerPackets) continue;
    playable = true;
    // A stream cut off within its headers counts as 0 rather than lowering the total.
    total += std::max<std::int64_t>(0, s.packets - s.headerPackets);
  }
  if (!playable) {
    if (error)
      *error = QStringLiteral("Could not play the audio file \"%1\": it holds no Ogg Vorbis sound.")
                   .arg(path);
    return -1;
  }
  return total;
}

}  // namespace platform::audio

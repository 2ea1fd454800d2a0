/*
 * Steps through a MIDI file chunk by chunk and, inside each track chunk, event by event, until a
 * lyric event with text turns up. HoldsLyrics finds the chunks by their lengths and gives each
 * track body to TrackHoldsLyrics as a bounded cursor. The cursor reports running out of bytes as
 * an empty result or false, and the event walk then ends with no lyrics.
 */
#include "midiexport/sequence/smf/LyricEvents.h"

#include <cstdint>
#include <optional>

namespace midiseq {

namespace {

constexpr uint8_t kLyricMeta = 0x05;

// A cursor over one chunk's bytes that never reads past them.
class TrackBytes {
 public:
  TrackBytes(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return pos_ >= size_; }
  std::optional<uint8_t> Peek() const {
    if (AtEnd()) return std::nullopt;
    return data_[pos_];
  }
  std::optional<uint8_t> Next() {
    const std::optional<uint8_t> b = Peek();
    if (b) ++pos_;
    return b;
  }
  // A variable-length quantity of at most four bytes.
  std::optional<uint64_t> Quantity() {
    uint64_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::optional<uint8_t> b = Next();
      if (!b) return std::nullopt;
      // Seven bits per byte, high group first: 81 48 gives 1 * 128 + 72 = 200.
      value = value << 7 | (*b & 0x7F);
      if (!(*b & 0x80)) return value;
    }
    return std::nullopt;
  }
  bool Skip(uint64_t n) {
    // pos_ never passes size_, so the difference cannot wrap.
    if (n > size_ - pos_) return false;
    pos_ += n;
    return true;
  }

 private:
  const uint8_t* data_;
  uint64_t size_;
  uint64_t pos_ = 0;
};

// Walks the events of one track chunk up to its end or to the first damaged one.
bool TrackHoldsLyrics(TrackBytes t) {
  uint8_t running = 0;
  while (!t.AtEnd()) {
    if (!t.Quantity()) return false;  // the delta
    const std::optional<uint8_t> first = t.Peek();
    if (!first) return false;
    uint8_t status = *first;
    // A byte below 0x80 is already the event's first data byte: it stays unread and the last
    // channel status applies. Without an earlier channel event the track counts as damaged.
    if (status & 0x80)
      t.Next();
    else if (running == 0)
      return false;
    else
      status = running;
    if (status < 0xF0) {
      running = status;
      const uint8_t kind = status & 0xF0;
      // Program change and channel pressure carry one data byte, the other channel messages two.
      if (!t.Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2)) return false;
      continue;
    }
    std::optional<uint8_t> type;
    if (status == 0xFF) {
      type = t.Next();
      if (!type) return false;
    } else if (status != 0xF0 && status != 0xF7) {
      return false;  // no other system message belongs in a file
    }
    const std::optional<uint64_t> length = t.Quantity();
    if (!length) return false;
    // Skipping comes before the lyric test, so a lyric whose text runs past the chunk does not
    // count.
    if (!t.Skip(*length)) return false;
    // For SysEx the type is empty and never equals the lyric type.
    if (type == kLyricMeta && *length > 0) return true;
  }
  return false;
}

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

bool HoldsLyrics(const QByteArray& smf) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(smf.constData());
  const uint64_t size = uint64_t(smf.size());
  if (!smf.startsWith("MThd")) return false;
  uint64_t pos = 0;
  while (size - pos >= 8) {
    const uint8_t* header = bytes + pos;
    const uint64_t length = BigEndian32(header + 4);
    const uint64_t body = pos + 8;
    const uint64_t available = size - body;
    // A chunk cut short is still searched in the bytes present, then the walk ends.
    const bool whole = length <= available;
    if (QByteArray::fromRawData(reinterpret_cast<const char*>(header), 4) == "MTrk" &&
        TrackHoldsLyrics(TrackBytes(bytes + body, whole ? length : available)))
      return true;
    if (!whole) return false;
    pos = body + length;
  }
  return false;
}

}  // namespace midiseq

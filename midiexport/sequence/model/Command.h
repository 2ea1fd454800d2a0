#pragma once
// The records of the MIDI file tool's sequence: events, tracks and the find request.
//
// 8-bit texts (`DataString`, `Title`) hold Windows-1252 bytes; see Ansi.h.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace midiseq {

// One event of a track. `Ticks` is the delay after the track's previous event.
struct Command {
  uint64_t Ticks = 0;
  uint8_t Status = 0;  // 8n..En channel events, F0..FE system events, FF meta events
  uint8_t BParm1 = 0;  // key, controller, program, pressure; the meta type under FF
  uint8_t BParm2 = 0;  // velocity, pressure, controller value
  int64_t Value = 0;   // pitch bend, song position, sequence number, channel, port, tempo
  uint64_t Len = 0;    // data length (profiles may give it a meaning of their own)
  std::vector<uint8_t> DataArray;
  QByteArray DataString;     // text of the meta events FF 01..FF 07
  bool RunStatMode = false;  // written without its status byte

  bool operator==(const Command&) const = default;
};

// One track: its name in the track selector and its events in playing order.
struct Chunk {
  QByteArray Title;
  std::vector<Command> Data;

  bool operator==(const Chunk&) const = default;
};

using ChunkList = std::vector<Chunk>;

constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kMetaChannelPrefix = 0x20;
constexpr uint8_t kMetaEndOfTrack = 0x2F;

inline bool IsEndOfTrack(const Command& c) {
  return c.Status == kMetaStatus && c.BParm1 == kMetaEndOfTrack;
}

// A find request. Comparisons: 0 any, 1 "=", 2 "!=", 3 ">", 4 "<", 5 ">=", 6 "<=".
// `evnt` is a status high nibble (8 to 15); below 8 no kind is chosen.
struct TSearchEvent {
  uint8_t dtOp = 0;
  uint64_t dt = 0;
  uint8_t chan = 255;  // 0..15, 255 for any channel
  uint8_t evnt = 0;
  uint8_t v1Op = 1;
  uint8_t v2Op = 1;
  uint16_t v1 = 48;
  uint16_t v2 = 127;
  QString Text;

  bool operator==(const TSearchEvent&) const = default;
};

}  // namespace midiseq

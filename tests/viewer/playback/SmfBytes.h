/*
 * Encodes MIDI file images from the inside out. Event helpers give the bytes of one message, the
 * track helpers put a delta before each and wrap them in a chunk with its length, and the file
 * helper sets a header in front whose track count is that of its list. Lengths are computed from
 * the data, so a file with a wrong count or length has to be put together from the smaller pieces.
 */
#pragma once
// Builds MIDI file images byte by byte for the playback reader's tests.
#include <QByteArray>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace smf {

// Takes ints, so that status bytes such as 0xF0 need no cast; of each value the low eight bits are
// kept.
inline QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

// Seven bits to a byte, highest group first, with bit 7 set on all but the last. 960 = 7 x 128 +
// 64 becomes 87 40, and 0 still gives one byte, 00.
inline QByteArray VarLen(uint32_t n) {
  QByteArray out(1, static_cast<char>(n & 0x7F));
  while (n >>= 7) out.prepend(static_cast<char>(0x80 | (n & 0x7F)));
  return out;
}

// Writes the low bytes of v, highest first, and drops what does not fit: Be(500000, 3) is 07 A1
// 20.
inline QByteArray Be(uint32_t v, int bytes) {
  QByteArray out;
  for (int i = bytes - 1; i >= 0; --i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

inline QByteArray Meta(int type, const QByteArray& data) {
  return Bytes({0xFF, type}) + VarLen(static_cast<uint32_t>(data.size())) + data;
}
inline QByteArray Tempo(uint32_t us) {
  return Meta(0x51, Be(us, 3));
}
inline QByteArray Text(int type, const char* text) {
  return Meta(type, QByteArray(text));
}
inline QByteArray EndOfTrack() {
  return Meta(0x2F, {});
}

// Events as (delta, bytes after the delta).
using Events = std::vector<std::pair<uint32_t, QByteArray>>;

inline QByteArray TrackData(const Events& events) {
  QByteArray data;
  for (const auto& [delta, body] : events) data += VarLen(delta) + body;
  return data;
}
inline QByteArray Track(const Events& events) {
  const QByteArray data = TrackData(events);
  return "MTrk" + Be(static_cast<uint32_t>(data.size()), 4) + data;
}

// Takes the two division bytes one by one, so that a frame rate and ticks per frame can be given
// in place of ticks per quarter.
inline QByteArray HeaderDivision(int format, int tracks, int div0, int div1) {
  return "MThd" + Be(6, 4) + Be(format, 2) + Be(tracks, 2) + Bytes({div0, div1});
}
// Splits the division into its two bytes: 480 becomes 01 E0.
inline QByteArray Header(int format, int tracks, int division) {
  return HeaderDivision(format, tracks, division >> 8, division & 0xFF);
}

inline QByteArray File(int format, int division, std::initializer_list<QByteArray> tracks) {
  QByteArray out = Header(format, static_cast<int>(tracks.size()), division);
  for (const QByteArray& t : tracks) out += t;
  return out;
}

inline QByteArray Le(uint32_t v) {
  QByteArray out;
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// A RIFF container around a MIDI file image: its data starts at byte 20.
inline QByteArray Riff(const QByteArray& midi) {
  // The outer size counts what follows it: 4 bytes each for "RMID", "data" and the inner size,
  // hence 12 more than the image.
  return "RIFF" + Le(static_cast<uint32_t>(midi.size() + 12)) + "RMIDdata" +
         Le(static_cast<uint32_t>(midi.size())) + midi;
}

}  // namespace smf

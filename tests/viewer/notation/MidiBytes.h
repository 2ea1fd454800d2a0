/*
 * Assembles MIDI files in memory as byte vectors, so that a test can state its input event by
 * event. A Track collects events, each behind its delta, through calls that chain; Chunk puts a
 * tag and a length in front of a body, and Smf joins the header with the chunks. Contents are not
 * checked: a body has no end-of-track event unless End is called, and Raw, Chunk and Header take
 * incomplete events and untrue lengths or counts, which the fixtures of damaged files rely on.
 */
#pragma once
// Builds MIDI file bytes for the tests, event by event.
#include <QByteArray>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace midi_bytes {

using Bytes = std::vector<uint8_t>;

// The two must be different vectors, because insert may not take a range from the vector it
// changes.
inline void Append(Bytes& to, const Bytes& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Seven bits a byte, highest group first, with the top bit set on all but the last. 200 gives
// 0x48, then 0x81 in front of it: 81 48. Zero still gives one byte.
inline Bytes Varlen(uint32_t v) {
  Bytes out{static_cast<uint8_t>(v & 0x7F)};
  while (v >>= 7) out.insert(out.begin(), static_cast<uint8_t>(0x80 | (v & 0x7F)));
  return out;
}

// Highest byte first; bits above the requested width are dropped. Be(500000, 3) gives 07 A1 20.
inline Bytes Be(uint32_t v, int bytes) {
  Bytes out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return out;
}

inline Bytes Text(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// The body of one track chunk.
class Track {
 public:
  // Any event: its delta, then the bytes as given (status included or left to running status).
  Track& Raw(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    Append(body_, Varlen(delta));
    Append(body_, Bytes(bytes));
    return *this;
  }
  Track& Meta(uint32_t delta, uint8_t type, const Bytes& data) {
    Append(body_, Varlen(delta));
    Append(body_, {0xFF, type});
    Append(body_, Varlen(static_cast<uint32_t>(data.size())));
    Append(body_, data);
    return *this;
  }
  Track& Meta(uint32_t delta, uint8_t type, std::string_view text) {
    return Meta(delta, type, Text(text));
  }
  Track& Name(std::string_view name) { return Meta(0, 0x03, name); }
  Track& Tempo(uint32_t delta, uint32_t usPerQuarter) {
    return Meta(delta, 0x51, Be(usPerQuarter, 3));
  }
  // The denominator is given as a power of two: 3 and 2 make 3/4.
  Track& TimeSig(uint32_t delta, uint8_t num, uint8_t denExp) {
    return Meta(delta, 0x58, Bytes{num, denExp, 24, 8});
  }
  Track& Program(uint32_t delta, uint8_t channel, uint8_t program) {
    return Raw(delta, {static_cast<uint8_t>(0xC0 | channel), program});
  }
  Track& On(uint32_t delta, uint8_t channel, uint8_t note, uint8_t velocity = 100) {
    return Raw(delta, {static_cast<uint8_t>(0x90 | channel), note, velocity});
  }
  Track& Off(uint32_t delta, uint8_t channel, uint8_t note) {
    return Raw(delta, {static_cast<uint8_t>(0x80 | channel), note, 0x40});
  }
  // A note of `length` pulses after `delta`.
  Track& Note(uint32_t delta, uint8_t channel, uint8_t note, uint32_t length) {
    // The next event's delta counts from the end of this note, not from its start.
    return On(delta, channel, note).Off(length, channel, note);
  }
  Track& End(uint32_t delta = 0) { return Meta(delta, 0x2F, Bytes{}); }
  const Bytes& body() const { return body_; }

 private:
  Bytes body_;
};

inline Bytes Header(uint16_t format, uint16_t chunks, uint16_t division) {
  Bytes out = Text("MThd");
  Append(out, Be(6, 4));
  Append(out, Be(format, 2));
  Append(out, Be(chunks, 2));
  Append(out, Be(division, 2));
  return out;
}

// "MTrk", the length (the body's own unless given) and the body.
inline Bytes Chunk(const Bytes& body, int64_t declaredLength = -1) {
  Bytes out = Text("MTrk");
  Append(out, Be(static_cast<uint32_t>(declaredLength < 0 ? body.size() : declaredLength), 4));
  Append(out, body);
  return out;
}

inline Bytes Smf(uint16_t format, uint16_t division, const std::vector<Track>& tracks) {
  Bytes out = Header(format, static_cast<uint16_t>(tracks.size()), division);
  for (const Track& t : tracks) Append(out, Chunk(t.body()));
  return out;
}

inline Bytes Le(uint32_t v) {
  return Bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
               static_cast<uint8_t>(v >> 24)};
}

// The MIDI file inside a RIFF "RMID" form.
inline Bytes Riff(const Bytes& smf) {
  Bytes out = Text("RIFF");
  // The 12 covers "RMID", "data" and the four bytes of the inner length.
  Append(out, Le(static_cast<uint32_t>(smf.size() + 12)));
  Append(out, Text("RMIDdata"));
  Append(out, Le(static_cast<uint32_t>(smf.size())));
  Append(out, smf);
  return out;
}

inline QByteArray ToQByteArray(const Bytes& b) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

}  // namespace midi_bytes

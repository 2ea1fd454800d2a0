#pragma once
// A large score for the sheet benchmarks: 10,000 notes over 8 tracks (melodies of sixteenths to
// halves, every fifth step a three-note chord, lyrics at each note of the first track), as a
// Standard MIDI File at division 96.
#include <cstdint>
#include <vector>

namespace bench_scores {

constexpr int kTracks = 8;
constexpr int kNotesPerTrack = 1250;
constexpr int kDivision = 96;

inline void AppendVarlen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 1) out.push_back(uint8_t(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

inline void AppendBe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

inline void AppendChunk(std::vector<uint8_t>& file, const std::vector<uint8_t>& body) {
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  AppendBe(file, uint32_t(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
}

// One track: notes of varied lengths one after another; every fifth step a three-note chord;
// lyrics at each note start of the first track.
inline std::vector<uint8_t> TrackBody(int track) {
  static const int lengths[] = {24, 24, 48, 48, 96, 24, 24, 48, 192, 96};
  std::vector<uint8_t> body;
  const uint8_t channel = uint8_t(track);
  const int base = track < 4 ? 60 + 3 * track : 40 + 2 * track;
  int notes = 0;
  for (int step = 0; notes < kNotesPerTrack; ++step) {
    const int length = lengths[(step + track) % 10];
    const int pitch = base + (step * 5 + track) % 14;
    const int count = step % 5 == 0 && notes + 3 <= kNotesPerTrack ? 3 : 1;
    if (track == 0) {
      AppendVarlen(body, 0);
      body.insert(body.end(), {0xFF, 0x05, 2, 'l', 'a'});
    }
    for (int k = 0; k < count; ++k) {
      AppendVarlen(body, 0);
      body.insert(body.end(), {uint8_t(0x90 | channel), uint8_t(pitch + 4 * k), 100});
    }
    for (int k = 0; k < count; ++k) {
      AppendVarlen(body, k == 0 ? uint32_t(length) : 0);
      body.insert(body.end(), {uint8_t(0x80 | channel), uint8_t(pitch + 4 * k), 64});
    }
    notes += count;
  }
  AppendVarlen(body, 0);
  body.insert(body.end(), {0xFF, 0x2F, 0});
  return body;
}

inline std::vector<uint8_t> LargeScore() {
  std::vector<uint8_t> file{'M', 'T', 'h', 'd'};
  AppendBe(file, 6, 4);
  AppendBe(file, 1, 2);
  AppendBe(file, kTracks + 1, 2);
  AppendBe(file, kDivision, 2);
  AppendChunk(file, {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                     0x00, 0xFF, 0x2F, 0x00});
  for (int t = 0; t < kTracks; ++t) AppendChunk(file, TrackBody(t));
  return file;
}

}  // namespace bench_scores

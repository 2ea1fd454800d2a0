#pragma once
// Loads a Standard MIDI File into the tool's sequence, as the export would have built it: the
// events with their delays, running status where the file uses it, and "MIDIType" and
// "Division" from the header. For the fixtures of tests/data only: it trusts the file.
#include <QByteArray>

#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq_test {

class SmfLoader {
 public:
  explicit SmfLoader(const QByteArray& bytes) : b_(bytes) {}

  // False when the bytes are no MIDI file of the expected layout.
  bool Load(midiseq::MidiFileModel& m) {
    if (b_.left(4) != "MThd" || Be(4, 4) != 6) return false;
    m.SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(Be(8, 2)));
    m.SongVars.SetVar(QStringLiteral("Division"), int32_t(Be(12, 2)));
    m.Chunks.clear();
    const int tracks = int(Be(10, 2));
    pos_ = 14;
    for (int t = 0; t < tracks; ++t) {
      if (b_.mid(pos_, 4) != "MTrk") return false;
      const qsizetype end = pos_ + 8 + qsizetype(Be(pos_ + 4, 4));
      pos_ += 8;
      midiseq::Chunk chunk;
      uint8_t running = 0;
      while (pos_ < end) chunk.Data.push_back(ReadEvent(running, chunk));
      m.Chunks.push_back(std::move(chunk));
    }
    return true;
  }

 private:
  uint8_t Byte() { return uint8_t(b_.at(pos_++)); }
  uint64_t Be(qsizetype at, int n) const {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | uint8_t(b_.at(at + i));
    return v;
  }
  uint64_t VarLen() {
    uint64_t v = 0;
    uint8_t c;
    do {
      c = Byte();
      v = v << 7 | (c & 0x7F);
    } while (c & 0x80);
    return v;
  }
  std::vector<uint8_t> Bytes(uint64_t n) {
    std::vector<uint8_t> out;
    for (uint64_t i = 0; i < n; ++i) out.push_back(Byte());
    return out;
  }

  midiseq::Command ReadEvent(uint8_t& running, midiseq::Chunk& chunk) {
    midiseq::Command e;
    e.Ticks = VarLen();
    uint8_t status = uint8_t(b_.at(pos_));
    if (status < 0x80) {
      status = running;
      e.RunStatMode = true;
    } else {
      ++pos_;
    }
    e.Status = status;
    if (status < 0xF0) {
      running = status;
      e.BParm1 = Byte();
      const uint8_t kind = status & 0xF0;
      if (kind == 0xE0) {
        e.BParm2 = Byte();
        e.Value = e.BParm1 | e.BParm2 << 7;
      } else if (kind != 0xC0 && kind != 0xD0) {
        e.BParm2 = Byte();
      }
    } else if (status == 0xF0 || status == 0xF7) {
      e.DataArray = Bytes(VarLen());
      e.Len = e.DataArray.size();
    } else if (status == 0xFF) {
      e.BParm1 = Byte();
      const std::vector<uint8_t> data = Bytes(VarLen());
      if (e.BParm1 >= 0x01 && e.BParm1 <= 0x07) {
        e.DataString =
            QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
        e.Len = data.size();
        if (e.BParm1 == 0x03 && chunk.Title.isEmpty()) chunk.Title = e.DataString;
        return e;
      }
      e.DataArray = data;
      e.Len = data.size();
      for (uint8_t byte : data) e.Value = e.Value << 8 | byte;  // number, channel, port, tempo
    }
    return e;
  }

  QByteArray b_;
  qsizetype pos_ = 0;
};

}  // namespace midiseq_test

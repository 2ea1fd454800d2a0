#include "viewer/notation/MidiWriter.h"

#include <QSaveFile>
#include <exception>
#include <limits>

#include "viewer/notation/MidiFile.h"

namespace clefwarden {

namespace {

constexpr int64_t kVarlenLimit = int64_t{1} << 28;

void AppendBigEndian(QByteArray& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(static_cast<char>(value >> (8 * i)));
}

// Seven bits a byte, most significant first, bit 7 set on all but the last byte.
bool AppendVarlen(QByteArray& out, int64_t value) {
  if (value < 0 || value >= kVarlenLimit) return false;
  int bytes = 1;
  while (bytes < 4 && value >= int64_t{1} << (7 * bytes)) ++bytes;
  for (int i = bytes - 1; i >= 0; --i) {
    const auto group = static_cast<char>((value >> (7 * i)) & 0x7F);
    out.append(static_cast<char>(i > 0 ? group | 0x80 : group));
  }
  return true;
}

bool AppendData(QByteArray& out, const TByteAry& value) {
  if (!AppendVarlen(out, static_cast<int64_t>(value.size()))) return false;
  out.append(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
  return true;
}

void AppendBytes(QByteArray& out, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) out.append(static_cast<char>(b));
}

bool AppendEvent(QByteArray& out, const TMidiEvent& e) {
  if (!AppendVarlen(out, e.DeltaTime)) return false;
  const uint8_t channelStatus = static_cast<uint8_t>(e.EventFlag | (e.Channel & 0x0F));
  switch (e.EventFlag) {
    case kEventNoteOff:
    case kEventNoteOn:
      AppendBytes(out, {channelStatus, e.Notenumber, e.Velocity});
      return true;
    case kEventKeyPressure:
      AppendBytes(out, {channelStatus, e.Notenumber, e.KeyPressure});
      return true;
    case kEventControlChange:
      AppendBytes(out, {channelStatus, e.ControlNum, e.ControlValue});
      return true;
    case kEventProgramChange:
      AppendBytes(out, {channelStatus, e.Instrument});
      return true;
    case kEventChannelPressure:
      AppendBytes(out, {channelStatus, e.ChanPressure});
      return true;
    case kEventPitchBend:
      AppendBytes(out, {channelStatus, static_cast<uint8_t>(e.PitchBend >> 8),
                        static_cast<uint8_t>(e.PitchBend & 0xFF)});
      return true;
    case kEventSysEx:
    case kEventSysExEscape:
      out.append(static_cast<char>(e.EventFlag));
      return AppendData(out, e.Value);
    case kEventMeta:
      AppendBytes(out, {kEventMeta, e.Metaevent});
      if (e.Metaevent == kMetaTempo) {
        out.append(char{3});
        AppendBigEndian(out, static_cast<uint32_t>(e.Tempo), 3);
        return true;
      }
      return AppendData(out, e.Value);
    default:
      return false;
  }
}

}  // namespace

std::optional<QByteArray> EncodeMidiFile(uint16_t format, uint16_t division,
                                         const std::vector<std::vector<TMidiEvent>>& chunks) {
  if (chunks.size() > std::numeric_limits<uint16_t>::max()) return std::nullopt;
  QByteArray out("MThd");
  AppendBigEndian(out, 6, 4);
  AppendBigEndian(out, format, 2);
  AppendBigEndian(out, static_cast<uint32_t>(chunks.size()), 2);
  AppendBigEndian(out, division, 2);
  for (const std::vector<TMidiEvent>& events : chunks) {
    QByteArray body;
    for (const TMidiEvent& e : events)
      if (!AppendEvent(body, e)) return std::nullopt;
    if (static_cast<uint64_t>(body.size()) > std::numeric_limits<uint32_t>::max())
      return std::nullopt;
    out.append("MTrk");
    AppendBigEndian(out, static_cast<uint32_t>(body.size()), 4);
    out.append(body);
  }
  return out;
}

bool TMidiFile::Write(const QString& destfile) const {
  try {
    const std::optional<QByteArray> bytes = EncodeMidiFile(Ftrackmode, FheaderDivision, Fevents);
    if (!bytes) return false;
    // A temporary file beside the destination, renamed over it once it is whole.
    QSaveFile file(destfile);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(*bytes) != bytes->size()) {
      file.cancelWriting();
      return false;
    }
    return file.commit();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace clefwarden

/*
 * Turns lists of events into the bytes of a Standard MIDI File, writes them to disk, and predicts
 * whether lyrics survive that trip. The small append helpers add to a caller's buffer and report a
 * value that does not fit by returning false, which the encoder turns into an empty result for the
 * whole file. Saving and the lyrics check both encode the same members, so the check judges the
 * bytes a save would write. It parses them again in memory and compares the result with the
 * current tracks.
 */
#include "viewer/notation/MidiWriter.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>

#include "platform/core/ReplaceFile.h"
#include "viewer/notation/MidiFile.h"

namespace clefwarden {

namespace {

// Four groups of seven bits hold 28 bits, so 268,435,455 is the largest value that can be written.
constexpr int64_t kVarlenLimit = int64_t{1} << 28;

// Bits above the requested width are dropped, so callers check the range first where it matters.
// 480 in 2 bytes becomes 01 E0.
void AppendBigEndian(QByteArray& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(static_cast<char>(value >> (8 * i)));
}

// Seven bits a byte, most significant first, bit 7 set on all but the last byte.
bool AppendVarlen(QByteArray& out, int64_t value) {
  if (value < 0 || value >= kVarlenLimit) return false;
  // The smallest count of seven-bit groups that holds the value. 200 is at least 128 but below
  // 16384, so it takes two bytes: 1 with bit 7 set, then 72, giving 81 48.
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

// A channel message: its status, then data bytes of 0 to 127 only; false for a byte above.
bool AppendChannelMessage(QByteArray& out, uint8_t status, std::initializer_list<uint8_t> data) {
  out.append(static_cast<char>(status));
  for (uint8_t b : data) {
    if (b > 0x7F) return false;
    out.append(static_cast<char>(b));
  }
  return true;
}

// On false, `out` may already hold the delta or part of the message, so the caller has to discard
// the buffer.
bool AppendEvent(QByteArray& out, const TMidiEvent& e) {
  if (!AppendVarlen(out, e.DeltaTime)) return false;
  // The mask keeps the channel out of the upper four bits, which carry the kind of message. Only
  // the channel messages below use this status.
  const uint8_t channelStatus = static_cast<uint8_t>(e.EventFlag | (e.Channel & 0x0F));
  switch (e.EventFlag) {
    case kEventNoteOff:
    case kEventNoteOn:
      return AppendChannelMessage(out, channelStatus, {e.Notenumber, e.Velocity});
    case kEventKeyPressure:
      return AppendChannelMessage(out, channelStatus, {e.Notenumber, e.KeyPressure});
    case kEventControlChange:
      return AppendChannelMessage(out, channelStatus, {e.ControlNum, e.ControlValue});
    case kEventProgramChange:
      return AppendChannelMessage(out, channelStatus, {e.Instrument});
    case kEventChannelPressure:
      return AppendChannelMessage(out, channelStatus, {e.ChanPressure});
    case kEventPitchBend:
      // The two data bytes are held packed in one value, the first in the high byte. 0x0040 is
      // written as 00 40.
      return AppendChannelMessage(
          out, channelStatus,
          {static_cast<uint8_t>(e.PitchBend >> 8), static_cast<uint8_t>(e.PitchBend & 0xFF)});
    case kEventSysEx:
    case kEventSysExEscape:
      out.append(static_cast<char>(e.EventFlag));
      return AppendData(out, e.Value);
    case kEventMeta:
      AppendBytes(out, {kEventMeta, e.Metaevent});
      // Tempo is written from its number, not from `Value`, as a fixed length of 3 and three
      // bytes. 500000 becomes 03 07 A1 20.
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
    // The chunk's length stands before its data, so the events are gathered separately until their
    // size is known.
    QByteArray body;
    for (const TMidiEvent& e : events)
      if (!AppendEvent(body, e)) return std::nullopt;
    // A chunk read without its end (cut short, or stopped at an event that could not be read)
    // gets one, at the time of its last event.
    if (events.empty() || !events.back().IsEndOfTrack())
      AppendBytes(body, {0, kEventMeta, 0x2F, 0});
    if (static_cast<uint64_t>(body.size()) > std::numeric_limits<uint32_t>::max())
      return std::nullopt;
    out.append("MTrk");
    AppendBigEndian(out, static_cast<uint32_t>(body.size()), 4);
    out.append(body);
  }
  return out;
}

// Compares tracks by position and reports only the first difference found. No value means either
// that the lyric times match or that the file cannot be encoded.
std::optional<QString> TMidiFile::LyricsNotKeptMessage() const {
  const std::optional<QByteArray> bytes = EncodeMidiFile(Ftrackmode, FheaderDivision, Fevents);
  if (!bytes) return std::nullopt;  // nothing is written at all; the save reports that
  const TMidiFile again(std::span(reinterpret_cast<const uint8_t*>(bytes->constData()),
                                  static_cast<size_t>(bytes->size())),
                        Ffilename);
  // The start times of a track's lyrics with text: what the sheet shows under its notes.
  auto times = [](const TMidiTrack& track) {
    std::vector<int32_t> out;
    if (track.Lyrics())
      for (const TMidiEvent& e : *track.Lyrics())
        if (!e.Value.empty()) out.push_back(e.StartTime);
    // The set difference below needs sorted input. Removing duplicates makes several lyrics at one
    // tick count as one, so only the places matter, not how many texts stand there.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  for (size_t i = 0; i < Ftracks.size(); ++i) {
    const std::vector<int32_t> now = times(Ftracks[i]);
    // A track that is absent after reading again counts as having no lyrics, so each lyric time it
    // has now is reported as lost.
    const std::vector<int32_t> back =
        i < again.Tracks().size() ? times(again.Tracks()[i]) : std::vector<int32_t>{};
    if (now == back) continue;
    // A lyric that would go, or one that would turn up where none is shown now.
    std::vector<int32_t> moved;
    std::set_symmetric_difference(now.begin(), now.end(), back.begin(), back.end(),
                                  std::back_inserter(moved));
    // The lists differ and hold no duplicates, so `moved` has at least one entry, and its first is
    // the earliest tick. With 0 and 480 now but 0 and 960 afterwards, it holds 480 and 960, and
    // 480 is named.
    const int32_t tick = moved.front();
    return QStringLiteral(
               "The lyrics of track %1 cannot all be kept where they are shown: once the file is "
               "saved and read again, the lyric at tick %2 will not be under the note it is "
               "under now.")
        .arg(Ftracks[i].Number())
        .arg(tick);
  }
  return std::nullopt;
}

// Encoding finishes before the destination is handed on, so events that do not fit leave an
// existing file untouched. Standard exceptions become a false result with their text, and `error`
// may be null.
bool TMidiFile::Write(const QString& destfile, QString* error) const {
  try {
    const std::optional<QByteArray> bytes = EncodeMidiFile(Ftrackmode, FheaderDivision, Fevents);
    if (!bytes) {
      if (error) *error = QStringLiteral("its events do not fit in a Standard MIDI File");
      return false;
    }
    return platform::ReplaceFile(destfile, *bytes, error);
  } catch (const std::exception& e) {
    if (error) *error = QString::fromLocal8Bit(e.what());
    return false;
  }
}

}  // namespace clefwarden

#pragma once
// One event of a track chunk as the parser read it.
//
// The parser fills one record in place, event after event, within a chunk: a field that an event
// does not own keeps what the previous event left in it. So a meta or system-exclusive event
// carries the Channel of the latest channel message before it in the chunk (0 before any), which
// is how lyric events are given to channels.
#include <cstdint>
#include <vector>

namespace clefwarden {

using TByteAry = std::vector<uint8_t>;

constexpr uint8_t kEventNoteOff = 0x80;
constexpr uint8_t kEventNoteOn = 0x90;
constexpr uint8_t kEventKeyPressure = 0xA0;
constexpr uint8_t kEventControlChange = 0xB0;
constexpr uint8_t kEventProgramChange = 0xC0;
constexpr uint8_t kEventChannelPressure = 0xD0;
constexpr uint8_t kEventPitchBend = 0xE0;
constexpr uint8_t kEventSysEx = 0xF0;
constexpr uint8_t kEventSysExEscape = 0xF7;
constexpr uint8_t kEventMeta = 0xFF;

constexpr uint8_t kMetaText = 0x01;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaLyric = 0x05;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;

struct TMidiEvent {
  int32_t DeltaTime = 0;      // pulses since the previous event, as stored
  int32_t StartTime = 0;      // pulses from the start of the chunk
  bool HasEventflag = false;  // a status byte has been read in this chunk
  uint8_t EventFlag = 0;      // status less its channel; 0xF0, 0xF7 or 0xFF whole
  uint8_t Channel = 0;
  uint8_t Notenumber = 0;
  uint8_t Velocity = 0;
  uint8_t Instrument = 0;
  uint8_t KeyPressure = 0;
  uint8_t ChanPressure = 0;
  uint8_t ControlNum = 0;
  uint8_t ControlValue = 0;
  uint16_t PitchBend = 0;  // first data byte high; only written back
  uint8_t Numerator = 0;
  uint8_t Denominator = 0;
  int32_t Tempo = 0;       // microseconds per quarter note
  uint8_t Metaevent = 0;   // meta type of a 0xFF event, else 0
  int32_t Metalength = 0;  // always Value.size()
  TByteAry Value;          // data of a 0xF0, 0xF7 or 0xFF event; text in Windows-1252

  bool IsLyric() const { return EventFlag == kEventMeta && Metaevent == kMetaLyric; }
  bool IsEndOfTrack() const { return EventFlag == kEventMeta && Metaevent == kMetaEndOfTrack; }
};

}  // namespace clefwarden

#include "shell/midi/UnitMIDI.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GeneralMidiNames.h"

namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kKeyPressure = 0xA0;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kChannelPressure = 0xD0;
constexpr uint8_t kPitchWheel = 0xE0;

bool ValidChannel(TMIDIChannel Channel) {
  return Channel >= 1 && Channel <= 16;
}
uint8_t Clamp7(unsigned v) {
  return static_cast<uint8_t>(std::min(v, 127u));
}
TMIDIDataWord Clamp14(unsigned v) {
  return static_cast<TMIDIDataWord>(std::min(v, 16383u));
}

// A message whose bytes after the status include one above 127 is not sent; a SysEx
// message may end with F7.
bool DataBytesValid(std::span<const uint8_t> Data) {
  const size_t last = Data.size() - 1;
  for (size_t i = 1; i < Data.size(); ++i)
    if ((Data[i] & 0x80) && !(Data[0] == 0xF0 && i == last && Data[i] == 0xF7)) return false;
  return true;
}

}  // namespace

void ValidateMidiChannel(TMIDIChannel Channel) {
  if (!ValidChannel(Channel))
    throw EXKMIDIError(QStringLiteral("Invalid MIDI channel number (%1)").arg(Channel));
}

QString MidiNoteName(TMIDIDataByte Note) {
  const std::string_view name = platform::kPitchClassNames[Note % 12];
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
         QString::number(Note / 12 - 2);
}

TMIDINotes TXKMIDIOut::GetActiveNotes(TMIDIChannel Channel) {
  ValidateMidiChannel(Channel);
  std::lock_guard lock(FLock);
  return FActiveNotes[Channel - 1];
}

TMIDIStatusByte TXKMIDIOut::GetMIDIStatus() {
  std::lock_guard lock(FLock);
  return FMIDIStatus;
}

bool TXKMIDIOut::GetRunningStatusEnabled() {
  std::lock_guard lock(FLock);
  return FRunningStatusEnabled;
}

void TXKMIDIOut::SetRunningStatusEnabled(bool Value) {
  std::lock_guard lock(FLock);
  FRunningStatusEnabled = Value;
  FMIDIStatus = 0;
}

bool TXKMIDIOut::UsesRunningStatus(std::span<const uint8_t> Data) const {
  return FRunningStatusEnabled && Data[0] == FMIDIStatus && Data[0] < 0xF0;
}

void TXKMIDIOut::SendMessage(std::span<const uint8_t> Data) {
  if (Data.empty() || Data[0] < 0x80 || !DataBytesValid(Data)) return;
  std::lock_guard lock(FLock);
  SendBytes(UsesRunningStatus(Data) ? Data.subspan(1) : Data);
  FMIDIStatus = Data[0];
}

void TXKMIDIOut::SendChannelEvent(uint8_t Status, TMIDIChannel Channel, uint8_t Data1,
                                  uint8_t Data2) {
  const uint8_t bytes[3] = {static_cast<uint8_t>(Status | (Channel - 1)), Data1, Data2};
  SendMessage(bytes);
}

void TXKMIDIOut::SendNoteOff(TMIDIChannel Channel, TMIDIDataByte Key, TMIDIDataByte Velocity) {
  if (!ValidChannel(Channel) || Key > 127) return;
  std::lock_guard lock(FLock);
  SendChannelEvent(kNoteOff, Channel, Key, Clamp7(Velocity));
  FActiveNotes[Channel - 1].reset(Key);
}

void TXKMIDIOut::SendNoteOn(TMIDIChannel Channel, TMIDIDataByte Key, TMIDIDataByte Velocity) {
  if (!ValidChannel(Channel) || Key > 127) return;
  std::lock_guard lock(FLock);
  SendChannelEvent(kNoteOn, Channel, Key, Clamp7(Velocity));
  FActiveNotes[Channel - 1].set(Key);
}

void TXKMIDIOut::SendPolyphonicKeyPressure(TMIDIChannel Channel, TMIDIDataByte Key,
                                           TMIDIDataByte Value) {
  if (!ValidChannel(Channel) || Key > 127) return;
  SendChannelEvent(kKeyPressure, Channel, Key, Clamp7(Value));
}

void TXKMIDIOut::SendControlChange(TMIDIChannel Channel, TMIDIDataByte ControllerNum,
                                   TMIDIDataByte Value) {
  if (!ValidChannel(Channel) || ControllerNum > 127) return;
  SendChannelEvent(kControlChange, Channel, ControllerNum, Clamp7(Value));
}

void TXKMIDIOut::SendControlChangeHR(TMIDIChannel Channel, TMIDIDataByte ControllerNum,
                                     TMIDIDataWord Value) {
  if (!ValidChannel(Channel) || ControllerNum > 127) return;
  const TMIDIDataWord v = Clamp14(Value);
  // Both halves go out together, with no other message of this object between them.
  std::lock_guard lock(FLock);
  SendControlChange(Channel, ControllerNum, (v >> 7) & 127);
  if (ControllerNum <= 19) SendControlChange(Channel, ControllerNum | 32, v & 127);
}

void TXKMIDIOut::SendSwitchChange(TMIDIChannel Channel, TMIDIDataByte ControllerNum, bool Value) {
  SendControlChange(Channel, ControllerNum, Value ? 127 : 0);
}

void TXKMIDIOut::SendProgramChange(TMIDIChannel Channel, TMIDIDataByte ProgramNum) {
  if (!ValidChannel(Channel) || ProgramNum > 127) return;
  SendChannelEvent(kProgramChange, Channel, ProgramNum, 0);
}

void TXKMIDIOut::SendChannelPressure(TMIDIChannel Channel, TMIDIDataByte Value) {
  if (!ValidChannel(Channel)) return;
  SendChannelEvent(kChannelPressure, Channel, Clamp7(Value), 0);
}

void TXKMIDIOut::SendPitchWheelChange(TMIDIChannel Channel, TMIDIDataWord Value) {
  if (!ValidChannel(Channel)) return;
  const TMIDIDataWord v = Clamp14(Value);
  SendChannelEvent(kPitchWheel, Channel, v & 127, v >> 7);
}

void TXKMIDIOut::SendPitchWheelPos(TMIDIChannel Channel, float Value) {
  const float v = std::isnan(Value) ? 0.0f : std::clamp(Value, -1.0f, 1.0f);
  const double scaled = v < 0 ? double{v} * 8192.0 : double{v} * 8191.0;
  SendPitchWheelChange(Channel, static_cast<TMIDIDataWord>(std::nearbyint(scaled) + 8192));
}

void TXKMIDIOut::SelectProgram(TMIDIChannel Channel, TMIDIDataWord BankNum,
                               TMIDIDataByte ProgramNum) {
  if (!ValidChannel(Channel) || ProgramNum > 127) return;
  std::lock_guard lock(FLock);
  SendControlChangeHR(Channel, 0, BankNum);
  SendProgramChange(Channel, ProgramNum);
}

void TXKMIDIOut::SendModulationWheelChange(TMIDIChannel Channel, TMIDIDataByte Value) {
  SendControlChange(Channel, 1, Value);
}
void TXKMIDIOut::SendBreathControlChange(TMIDIChannel Channel, TMIDIDataByte Value) {
  SendControlChange(Channel, 2, Value);
}
void TXKMIDIOut::SendFootControllerChange(TMIDIChannel Channel, TMIDIDataByte Value) {
  SendControlChange(Channel, 4, Value);
}
void TXKMIDIOut::SendPortamentoTimeChange(TMIDIChannel Channel, TMIDIDataByte Value) {
  SendControlChange(Channel, 5, Value);
}
void TXKMIDIOut::SendDataEntry(TMIDIChannel Channel, TMIDIDataByte Value) {
  SendControlChange(Channel, 6, Value);
}
void TXKMIDIOut::SendChannelVolumeChange(TMIDIChannel Channel, TMIDIDataByte Value) {
  SendControlChange(Channel, 7, Value);
}
void TXKMIDIOut::SendBalanceChange(TMIDIChannel Channel, TMIDIDataByte Value) {
  SendControlChange(Channel, 8, Value);
}
void TXKMIDIOut::SendPanChange(TMIDIChannel Channel, TMIDIDataByte Value) {
  SendControlChange(Channel, 10, Value);
}
void TXKMIDIOut::SendExpressionChange(TMIDIChannel Channel, TMIDIDataByte Value) {
  SendControlChange(Channel, 11, Value);
}

void TXKMIDIOut::SendModulationWheelChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) {
  SendControlChangeHR(Channel, 1, Value);
}
void TXKMIDIOut::SendBreathControlChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) {
  SendControlChangeHR(Channel, 2, Value);
}
void TXKMIDIOut::SendFootControllerChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) {
  SendControlChangeHR(Channel, 4, Value);
}
void TXKMIDIOut::SendPortamentoTimeChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) {
  SendControlChangeHR(Channel, 5, Value);
}
void TXKMIDIOut::SendDataEntryHR(TMIDIChannel Channel, TMIDIDataWord Value) {
  SendControlChangeHR(Channel, 6, Value);
}
void TXKMIDIOut::SendChannelVolumeChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) {
  SendControlChangeHR(Channel, 7, Value);
}
void TXKMIDIOut::SendBalanceChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) {
  SendControlChangeHR(Channel, 8, Value);
}
void TXKMIDIOut::SendPanChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) {
  SendControlChangeHR(Channel, 10, Value);
}
void TXKMIDIOut::SendExpressionChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) {
  SendControlChangeHR(Channel, 11, Value);
}

void TXKMIDIOut::SwitchSustain(TMIDIChannel Channel, bool Value) {
  SendSwitchChange(Channel, 64, Value);
}
void TXKMIDIOut::SwitchPortamento(TMIDIChannel Channel, bool Value) {
  SendSwitchChange(Channel, 65, Value);
}
void TXKMIDIOut::SwitchSostenuto(TMIDIChannel Channel, bool Value) {
  SendSwitchChange(Channel, 66, Value);
}
void TXKMIDIOut::SwitchSoftPedal(TMIDIChannel Channel, bool Value) {
  SendSwitchChange(Channel, 67, Value);
}
void TXKMIDIOut::SwitchLegato(TMIDIChannel Channel, bool Value) {
  SendSwitchChange(Channel, 68, Value);
}
void TXKMIDIOut::SwitchHold2(TMIDIChannel Channel, bool Value) {
  SendSwitchChange(Channel, 69, Value);
}

void TXKMIDIOut::SwitchAllSoundOff(TMIDIChannel Channel) {
  SendControlChange(Channel, 120, 0);
}

void TXKMIDIOut::ResetAllControllers(TMIDIChannel Channel) {
  SendControlChange(Channel, 121, 0);
}

void TXKMIDIOut::SwitchLocalControl(TMIDIChannel Channel, bool Value) {
  SendSwitchChange(Channel, 122, Value);
}

void TXKMIDIOut::SendModeMessage(TMIDIChannel Channel, uint8_t ControllerNum, uint8_t Value) {
  if (!ValidChannel(Channel)) return;
  std::lock_guard lock(FLock);
  SendChannelEvent(kControlChange, Channel, ControllerNum, Value);
  FActiveNotes[Channel - 1].reset();
}

void TXKMIDIOut::SwitchAllNotesOff(TMIDIChannel Channel) {
  ValidateMidiChannel(Channel);
  SendModeMessage(Channel, 123, 0);
}

void TXKMIDIOut::SwitchOmniModeOff(TMIDIChannel Channel) {
  SendModeMessage(Channel, 124, 0);
}

void TXKMIDIOut::SwitchOmniModeOn(TMIDIChannel Channel) {
  SendModeMessage(Channel, 125, 0);
}

void TXKMIDIOut::SwitchMonoModeOn(TMIDIChannel Channel, int ChannelCount) {
  SendModeMessage(Channel, 126, Clamp7(static_cast<uint8_t>(ChannelCount)));
}

void TXKMIDIOut::SwitchPolyModeOn(TMIDIChannel Channel) {
  SendModeMessage(Channel, 127, 0);
}

void TXKMIDIOut::SendSingleNoteTuningChange(TMIDIDataByte TargetDeviceID,
                                            TMIDIDataByte TuningProgramNum,
                                            std::span<const TSingleNoteTuningData> TuningData) {
  // The entry count is one data byte: more than 127 entries go out as several messages.
  constexpr size_t kMaxEntries = 127;
  std::lock_guard lock(FLock);
  size_t done = 0;
  do {
    const size_t n = std::min(TuningData.size() - done, kMaxEntries);
    std::vector<uint8_t> msg = {
        0xF0, 0x7F, TargetDeviceID, 0x08, 0x02, TuningProgramNum, static_cast<uint8_t>(n)};
    for (const TSingleNoteTuningData& e : TuningData.subspan(done, n)) {
      msg.push_back(e.Key);
      msg.insert(msg.end(), e.Frequency, e.Frequency + 3);
    }
    msg.push_back(0xF7);
    SendMessage(msg);
    done += n;
  } while (done < TuningData.size());
}

bool TXKMIDIOut::NoteIsOn(TMIDIChannel Channel, TMIDIDataByte Key) {
  if (!ValidChannel(Channel) || Key > 127) return false;
  std::lock_guard lock(FLock);
  return FActiveNotes[Channel - 1].test(Key);
}

void TXKMIDIOut::SwitchActiveNotesOff(TMIDIChannel Channel) {
  ValidateMidiChannel(Channel);
  std::lock_guard lock(FLock);
  if (FActiveNotes[Channel - 1].none()) return;
  for (int key = 0; key < 128; ++key)
    if (FActiveNotes[Channel - 1].test(key)) SendNoteOff(Channel, static_cast<uint8_t>(key), 127);
}

void TXKMIDIOut::SwitchActiveNotesOff() {
  for (TMIDIChannel ch = 1; ch <= 16; ++ch) SwitchActiveNotesOff(ch);
}

void TXKMIDIOut::ReleaseActiveNotes() noexcept {
  for (TMIDIChannel ch = 1; ch <= 16; ++ch) {
    try {
      SwitchActiveNotesOff(ch);
    } catch (...) {
      // The device is closed next whatever happens; the other channels still get theirs.
    }
  }
}

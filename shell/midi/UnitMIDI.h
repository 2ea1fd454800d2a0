#pragma once
// The vocabulary of the MIDI device layer: value types, the exceptions, note names, and the
// output interface IXKMIDIOut with its base class TXKMIDIOut.
//
// IXKMIDIOut is how the program sends MIDI: the main window holds one reference
// (std::shared_ptr, swapped atomically); the last reference released switches off what the
// device left sounding and closes the device.
#include <QString>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <span>
#include <stdexcept>

using TMIDIChannel = uint8_t;         // 1 to 16
using TMIDIDataByte = uint8_t;        // 0 to 127
using TMIDIDataWord = uint16_t;       // 0 to 16383
using TMIDIStatusByte = uint8_t;      // 128 to 255
using TMIDINotes = std::bitset<128>;  // bit k: key k sounds

// One entry of a single-note tuning message: the key, then the three MIDI Tuning Standard
// frequency bytes in the order they go out.
struct TSingleNoteTuningData {
  TMIDIDataByte Key = 0;
  uint8_t Frequency[3] = {0, 0, 0};

  // The four bytes as one word, Key in the lowest 8 bits.
  uint32_t DWord() const {
    return uint32_t{Key} | uint32_t{Frequency[0]} << 8 | uint32_t{Frequency[1]} << 16 |
           uint32_t{Frequency[2]} << 24;
  }
  void SetDWord(uint32_t v) {
    Key = static_cast<uint8_t>(v);
    for (int i = 0; i < 3; ++i) Frequency[i] = static_cast<uint8_t>(v >> (8 * (i + 1)));
  }
};

class EXKError : public std::runtime_error {
 public:
  explicit EXKError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
class EXKInternalError : public EXKError {
  using EXKError::EXKError;
};
class EXKMIDIError : public EXKError {
 public:
  using EXKError::EXKError;
};

// Raises EXKMIDIError "Invalid MIDI channel number (%d)" for a channel outside 1 to 16.
void ValidateMidiChannel(TMIDIChannel Channel);

// "C3" for 60, sharps only, octave = Note div 12 - 2.
QString MidiNoteName(TMIDIDataByte Note);

class IXKMIDIOut {
 public:
  virtual ~IXKMIDIOut() = default;

  virtual TMIDINotes GetActiveNotes(TMIDIChannel Channel) = 0;
  virtual QString GetName() = 0;
  virtual TMIDIStatusByte GetMIDIStatus() = 0;
  virtual bool GetRunningStatusEnabled() = 0;
  virtual void SetRunningStatusEnabled(bool Value) = 0;
  virtual void SendMessage(std::span<const uint8_t> Data) = 0;
  virtual void SendNoteOff(TMIDIChannel Channel, TMIDIDataByte Key, TMIDIDataByte Velocity) = 0;
  virtual void SendNoteOn(TMIDIChannel Channel, TMIDIDataByte Key, TMIDIDataByte Velocity) = 0;
  virtual void SendPolyphonicKeyPressure(TMIDIChannel Channel, TMIDIDataByte Key,
                                         TMIDIDataByte Value) = 0;
  virtual void SendControlChange(TMIDIChannel Channel, TMIDIDataByte ControllerNum,
                                 TMIDIDataByte Value) = 0;
  virtual void SendControlChangeHR(TMIDIChannel Channel, TMIDIDataByte ControllerNum,
                                   TMIDIDataWord Value) = 0;
  virtual void SendSwitchChange(TMIDIChannel Channel, TMIDIDataByte ControllerNum, bool Value) = 0;
  virtual void SendProgramChange(TMIDIChannel Channel, TMIDIDataByte ProgramNum) = 0;
  virtual void SendChannelPressure(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendPitchWheelChange(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SendPitchWheelPos(TMIDIChannel Channel, float Value) = 0;
  virtual void SelectProgram(TMIDIChannel Channel, TMIDIDataWord BankNum,
                             TMIDIDataByte ProgramNum) = 0;
  virtual void SendModulationWheelChange(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendBreathControlChange(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendFootControllerChange(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendPortamentoTimeChange(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendDataEntry(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendChannelVolumeChange(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendBalanceChange(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendPanChange(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendExpressionChange(TMIDIChannel Channel, TMIDIDataByte Value) = 0;
  virtual void SendModulationWheelChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SendBreathControlChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SendFootControllerChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SendPortamentoTimeChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SendDataEntryHR(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SendChannelVolumeChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SendBalanceChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SendPanChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SendExpressionChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) = 0;
  virtual void SwitchSustain(TMIDIChannel Channel, bool Value) = 0;
  virtual void SwitchPortamento(TMIDIChannel Channel, bool Value) = 0;
  virtual void SwitchSostenuto(TMIDIChannel Channel, bool Value) = 0;
  virtual void SwitchSoftPedal(TMIDIChannel Channel, bool Value) = 0;
  virtual void SwitchLegato(TMIDIChannel Channel, bool Value) = 0;
  virtual void SwitchHold2(TMIDIChannel Channel, bool Value) = 0;
  virtual void SwitchAllSoundOff(TMIDIChannel Channel) = 0;
  virtual void ResetAllControllers(TMIDIChannel Channel) = 0;
  virtual void SwitchLocalControl(TMIDIChannel Channel, bool Value) = 0;
  virtual void SwitchAllNotesOff(TMIDIChannel Channel) = 0;
  virtual void SwitchOmniModeOff(TMIDIChannel Channel) = 0;
  virtual void SwitchOmniModeOn(TMIDIChannel Channel) = 0;
  virtual void SwitchMonoModeOn(TMIDIChannel Channel, int ChannelCount) = 0;
  virtual void SwitchPolyModeOn(TMIDIChannel Channel) = 0;
  virtual void SendSingleNoteTuningChange(TMIDIDataByte TargetDeviceID,
                                          TMIDIDataByte TuningProgramNum,
                                          std::span<const TSingleNoteTuningData> TuningData) = 0;
  virtual bool NoteIsOn(TMIDIChannel Channel, TMIDIDataByte Key) = 0;
  virtual void SwitchActiveNotesOff(TMIDIChannel Channel) = 0;
  virtual void SwitchActiveNotesOff() = 0;
};

// Turns each musical operation into the bytes of one MIDI message and keeps, per channel, the
// keys switched on and not yet off. A device class sends the bytes (SendBytes) and names the
// device (GetName).
//
// Data bytes never exceed 127: a key, controller or program number above 127 drops its
// message; a velocity or value above the range is clamped. Only GetActiveNotes,
// SwitchAllNotesOff and SwitchActiveNotesOff(Channel) raise for a channel outside 1 to 16;
// the other operations send nothing for such a channel.
//
// Threads: every operation may be called from any thread; one lock per object covers a
// send and its note bookkeeping, so calls never interleave. A failing send raises
// EXKMIDIError out of the operation, with the bookkeeping as it was before that message.
//
// A device class calls ReleaseActiveNotes first thing in its destructor, while its device is
// still open.
class TXKMIDIOut : public virtual IXKMIDIOut {
 public:
  TMIDINotes GetActiveNotes(TMIDIChannel Channel) override;
  TMIDIStatusByte GetMIDIStatus() override;
  bool GetRunningStatusEnabled() override;
  void SetRunningStatusEnabled(bool Value) override;
  void SendMessage(std::span<const uint8_t> Data) override;
  void SendNoteOff(TMIDIChannel Channel, TMIDIDataByte Key, TMIDIDataByte Velocity) override;
  void SendNoteOn(TMIDIChannel Channel, TMIDIDataByte Key, TMIDIDataByte Velocity) override;
  void SendPolyphonicKeyPressure(TMIDIChannel Channel, TMIDIDataByte Key,
                                 TMIDIDataByte Value) override;
  void SendControlChange(TMIDIChannel Channel, TMIDIDataByte ControllerNum,
                         TMIDIDataByte Value) override;
  void SendControlChangeHR(TMIDIChannel Channel, TMIDIDataByte ControllerNum,
                           TMIDIDataWord Value) override;
  void SendSwitchChange(TMIDIChannel Channel, TMIDIDataByte ControllerNum, bool Value) override;
  void SendProgramChange(TMIDIChannel Channel, TMIDIDataByte ProgramNum) override;
  void SendChannelPressure(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendPitchWheelChange(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SendPitchWheelPos(TMIDIChannel Channel, float Value) override;
  void SelectProgram(TMIDIChannel Channel, TMIDIDataWord BankNum,
                     TMIDIDataByte ProgramNum) override;
  void SendModulationWheelChange(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendBreathControlChange(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendFootControllerChange(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendPortamentoTimeChange(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendDataEntry(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendChannelVolumeChange(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendBalanceChange(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendPanChange(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendExpressionChange(TMIDIChannel Channel, TMIDIDataByte Value) override;
  void SendModulationWheelChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SendBreathControlChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SendFootControllerChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SendPortamentoTimeChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SendDataEntryHR(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SendChannelVolumeChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SendBalanceChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SendPanChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SendExpressionChangeHR(TMIDIChannel Channel, TMIDIDataWord Value) override;
  void SwitchSustain(TMIDIChannel Channel, bool Value) override;
  void SwitchPortamento(TMIDIChannel Channel, bool Value) override;
  void SwitchSostenuto(TMIDIChannel Channel, bool Value) override;
  void SwitchSoftPedal(TMIDIChannel Channel, bool Value) override;
  void SwitchLegato(TMIDIChannel Channel, bool Value) override;
  void SwitchHold2(TMIDIChannel Channel, bool Value) override;
  void SwitchAllSoundOff(TMIDIChannel Channel) override;
  void ResetAllControllers(TMIDIChannel Channel) override;
  void SwitchLocalControl(TMIDIChannel Channel, bool Value) override;
  void SwitchAllNotesOff(TMIDIChannel Channel) override;
  void SwitchOmniModeOff(TMIDIChannel Channel) override;
  void SwitchOmniModeOn(TMIDIChannel Channel) override;
  void SwitchMonoModeOn(TMIDIChannel Channel, int ChannelCount) override;
  void SwitchPolyModeOn(TMIDIChannel Channel) override;
  void SendSingleNoteTuningChange(TMIDIDataByte TargetDeviceID, TMIDIDataByte TuningProgramNum,
                                  std::span<const TSingleNoteTuningData> TuningData) override;
  bool NoteIsOn(TMIDIChannel Channel, TMIDIDataByte Key) override;
  void SwitchActiveNotesOff(TMIDIChannel Channel) override;
  void SwitchActiveNotesOff() override;

  QString Name() { return GetName(); }

 protected:
  // Sends exactly these bytes to the device as one message; may raise EXKMIDIError.
  virtual void SendBytes(std::span<const uint8_t> Data) = 0;
  // Switches off, with velocity 127, every key still on, channel by channel in key order;
  // a failing channel does not keep the others from being switched off. Never raises.
  void ReleaseActiveNotes() noexcept;

  std::recursive_mutex FLock;

 private:
  void SendChannelEvent(uint8_t Status, TMIDIChannel Channel, uint8_t Data1, uint8_t Data2);
  void SendModeMessage(TMIDIChannel Channel, uint8_t ControllerNum, uint8_t Value);
  bool UsesRunningStatus(std::span<const uint8_t> Data) const;

  TMIDIStatusByte FMIDIStatus = 0;
  bool FRunningStatusEnabled = false;
  TMIDINotes FActiveNotes[16];
};

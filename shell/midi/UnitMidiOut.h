#pragma once
// The MIDI output devices of the system, and the one output object per open device.
//
// GetMidiOutDevice hands out shared references to the device's object, opening the device
// when no object of it exists. The device list does not keep an object alive: when the last
// reference goes, the object switches off what it left sounding (note-offs with velocity 127)
// and closes its device, on whichever thread released it; the next GetMidiOutDevice for that
// device opens it again with empty note sets.
//
// Threads: GetMidiOutDevice and the list run on the GUI thread; an object may be used and
// released on any thread (see TXKMIDIOut).
#include <QStringList>
#include <cstdint>
#include <memory>

#include "platform/midi/MidiSystem.h"
#include "shell/midi/UnitMIDI.h"

enum TStereoChannel { scLeft, scRight };

constexpr uint32_t MIDI_MAPPER = platform::midi::kMidiMapper;

// The output interface with the device's stereo volume.
class IXKWinMidiOut : public virtual IXKMIDIOut {
 public:
  virtual uint16_t GetChannelVolume(TStereoChannel Channel) = 0;
  virtual void SetChannelVolume(TStereoChannel Channel, uint16_t Value) = 0;
  virtual uint16_t GetVolume() = 0;
  virtual void SetVolume(uint16_t Value) = 0;
};

// One open output device of the system's MIDI layer.
class TXKSysMidiOut final : public TXKMIDIOut, public IXKWinMidiOut {
 public:
  // Opens device ADeviceID; raises EXKMIDIError when it cannot, leaving nothing open.
  explicit TXKSysMidiOut(uint32_t ADeviceID);
  ~TXKSysMidiOut() override;

  uint32_t DeviceID() const { return FDeviceID; }
  QString GetName() override;

  uint16_t GetChannelVolume(TStereoChannel Channel) override;
  void SetChannelVolume(TStereoChannel Channel, uint16_t Value) override;
  uint16_t GetVolume() override;
  void SetVolume(uint16_t Value) override;

 protected:
  void SendBytes(std::span<const uint8_t> Data) override;

 private:
  void ApplyStereoVolume(uint16_t Left, uint16_t Right);

  std::unique_ptr<platform::midi::OutPort> FHandle;
  uint32_t FDeviceID = 0;
  platform::midi::OutCaps FDeviceCaps;
  uint32_t FVolume = 0xFFFFFFFF;
};

// The output object of device ADeviceID (an index of MidiOutDeviceList, or MIDI_MAPPER).
// Raises EXKMIDIError when the id is outside the list or the device cannot be opened.
std::shared_ptr<IXKWinMidiOut> GetMidiOutDevice(uint32_t ADeviceID);

// The names of the output devices in device order, read from the system on first use and
// then kept; a device whose capabilities cannot be read has an empty name.
QStringList MidiOutDeviceList();

// Raises EXKMIDIError with MidiOutErrorText for a non-zero result.
void CheckMidiOutResult(platform::midi::Result Result);
// The system's text for the code, else "Unknown MIDI-Out error No. %d".
QString MidiOutErrorText(platform::midi::Result Result);

// Forgets the device list and the mapper id, so that the next use reads the system again
// (for tests that install another MIDI system). Objects alive keep working.
void ResetMidiOutDeviceList();

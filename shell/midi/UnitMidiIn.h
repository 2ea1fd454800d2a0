#pragma once
// MIDI input: the system's input devices, opened and closed one by one by index, with every
// short message and every SysEx buffer handed to the program through two events.
//
// Threads: Open, Close and CloseAll run on the GUI thread. OnMidiData and OnSysExData are
// called on the driver's thread, several devices possibly at the same time; set them while
// no device is open. An exception that leaves a handler is shown on the GUI thread.
// Failures raise std::runtime_error with the system's text, or "Unknown MIDI-In error No. %d".
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/midi/MidiSystem.h"

// One short message of input device aDeviceIndex; missing data bytes are 0.
using TOnMidiInData =
    std::function<void(int aDeviceIndex, uint8_t aStatus, uint8_t aData1, uint8_t aData2)>;

// A growable in-memory byte stream with a position.
class TBytesStream {
 public:
  TBytesStream() { fBytes.reserve(2048); }
  void Write(const uint8_t* Data, size_t Count);
  size_t Read(uint8_t* Data, size_t Count);
  size_t Size() const { return fBytes.size(); }
  size_t Position() const { return fPosition; }
  void SetPosition(size_t Position) { fPosition = std::min(Position, fBytes.size()); }
  void Clear();
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

 private:
  std::vector<uint8_t> fBytes;
  size_t fPosition = 0;
};

// One returned SysEx buffer's bytes of device aDeviceIndex, positioned at the start. The
// stream belongs to the input layer: read it during the call, keep nothing of it.
using TOnSysExData = std::function<void(int aDeviceIndex, TBytesStream& aStream)>;

// The receive buffer of one device; its first 2048 bytes are given to the driver.
using TSysExBuffer = std::array<char, 2049>;

class IXKMidiIn {
 public:
  virtual ~IXKMidiIn() = default;
};

class TXKMidiIn : public IXKMidiIn {};

// The input device list and the driver results, over the system's MIDI layer.
class TXKSysMidiIn : public TXKMidiIn {
 public:
  // The devices' names, one per input device index.
  const QStringList& Devices() const { return fDevices; }
  bool IsOpen(int aDeviceIndex) const;
  virtual void Open(int aDeviceIndex) = 0;
  virtual void Close(int aDeviceIndex) = 0;
  void CloseAll();

 protected:
  TXKSysMidiIn() = default;
  virtual const char* ClassName() const { return "TXKSysMidiIn"; }
  void CheckMidiInResult(platform::midi::Result Result);
  // The open port of device Index, or nullptr; raises "%s: Device index out of bounds! (%d)".
  platform::midi::InPort* DeviceHandle(int Index);

  QStringList fDevices;
  std::vector<std::unique_ptr<platform::midi::InPort>> fHandles;
  std::atomic<platform::midi::Result> fMidiResult{0};
};

class TSysExData {
 public:
  TSysExData();
  TBytesStream& SysExStream() { return fSysExStream; }

  platform::midi::MidiHeader SysExHeader;
  TSysExBuffer SysExData{};
  std::atomic<bool> Closing{false};  // a closing device takes no buffer back

 private:
  TBytesStream fSysExStream;
};

class TMidiIn : public TXKSysMidiIn, private platform::midi::InClient {
 public:
  // Lists the input devices; raises when that fails.
  TMidiIn();
  // Closes every device first, so that no driver holds a buffer that is freed.
  ~TMidiIn() override;

  // Opening an open device and closing a closed one do nothing. A failing Open leaves the
  // device closed; a failing Close leaves it recorded as open.
  void Open(int aDeviceIndex) override;
  void Close(int aDeviceIndex) override;

  TOnMidiInData OnMidiData;
  TOnSysExData OnSysExData;

 protected:
  const char* ClassName() const override { return "TMidiIn"; }

 private:
  void OnShortMessage(uintptr_t instance, uint32_t packed) override;
  void OnLongData(uintptr_t instance, platform::midi::MidiHeader* header) override;
  void HandleSysExBuffer(int i);

  std::shared_ptr<platform::midi::MidiSystem> fSystem;
  std::vector<std::unique_ptr<TSysExData>> fSysExData;
};

// The program's one input object; the first call makes it (and lists the devices). When
// listing fails the call raises and the next call tries again.
TMidiIn& GetMidiIn();
// Frees the input object (tests that install another MIDI system).
void ReleaseMidiIn();

// Opens device i when wanted(i) holds and closes it otherwise, from the last index below
// maxDevices down to 0. A device that fails does not keep the others from being set; the
// failures are raised together afterwards, one text per line.
void SetMidiInStates(TMidiIn& MidiIn, const std::function<bool(int)>& wanted, int maxDevices);

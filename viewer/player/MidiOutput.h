#pragma once
// TMidiOutput: one MIDI output device of the platform MIDI layer, chosen by number or by name,
// opened and closed, taking short and long messages.
//
// Device numbers are the layer's outputs in its order (0 is the built-in General MIDI
// synthesizer, then the ALSA and JACK ports) plus -1, "Default MIDI output", which opens the
// layer's default device (the built-in synthesizer). The list is read once, at creation.
// No device offers volume control here: Support() has bit 0 clear.
//
// Errors: a failed send raises EMidiOutputError with the layer's text. Sends while the
// output is closed do nothing.
//
// Threads: choosing, opening and closing run on the GUI thread; sends may come from any
// thread. One lock serialises every send and every open and close.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/midi/MidiSystem.h"

namespace clefwarden::player {

class EMidiOutputError : public std::runtime_error {
 public:
  explicit EMidiOutputError(const QString& Text);
  QString Text() const { return QString::fromStdString(what()); }
};

class TMidiOutput : public QObject {
 public:
  // Capability bit: the device has volume control.
  static constexpr uint32_t kVolumeSupport = 1;

  explicit TMidiOutput(QObject* AOwner = nullptr);
  ~TMidiOutput() override;

  // Number of devices, not counting the default output (-1).
  int Numdevs() const { return static_cast<int>(fNames.size()) - 1; }

  int DeviceID() const { return fDeviceID; }
  // -1 .. Numdevs() - 1; ignored while open or outside that range.
  void SetDeviceID(int Value);
  // The name of the chosen device.
  QString ProductName() const;
  // Chooses the device with exactly that name; ignored while open. Raises
  // "MIDI output Device <name> not installed" when no device has it.
  void SetProductName(const QString& Value);

  // True when the device opened (or was open already).
  bool Open();
  void Close();
  bool IsOpen() const;
  // Capability flags of the chosen device.
  uint32_t Support() const { return 0; }

  void PutShort(uint8_t Status, uint8_t Data1, uint8_t Data2);
  // The bytes are sent as one long message; the caller may free them on return.
  void PutLong(const uint8_t* Data, size_t Length);
  // Controller 123 value 0 on all 16 channels; only when open.
  void AllNotesOff();

  // The device's volume value (two 16-bit halves); 0 without volume control.
  uint32_t Volume();
  void SetVolume(uint32_t Value);

 private:
  void Check(platform::midi::Result Result) const;

  std::shared_ptr<platform::midi::MidiSystem> fSystem;
  // Entry 0 is device -1, entry i is device i - 1.
  QStringList fNames;
  int fDeviceID = -1;
  mutable std::mutex fLock;
  std::unique_ptr<platform::midi::OutPort> fPort;
};

// The layer's text for a result code.
QString MidiOutputErrorText(platform::midi::Result Result);

}  // namespace clefwarden::player

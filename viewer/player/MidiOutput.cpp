/*
 * Holds one port of the platform MIDI layer and sends messages to it. The constructor reads the
 * device names into a list, a device is picked from that list while the port is closed, and Open
 * creates the port that the send methods write to. The port pointer itself is the open state, and
 * every access to it is made under the lock. Failed sends raise through Check, while Open reports
 * failure by its return value.
 */
#include "viewer/player/MidiOutput.h"

namespace clefwarden::player {

namespace {

const QString kDefaultOutputName = QStringLiteral("Default MIDI output");

unsigned LayerId(int DeviceID) {
  return DeviceID < 0 ? platform::midi::kMidiMapper : static_cast<unsigned>(DeviceID);
}

}  // namespace

EMidiOutputError::EMidiOutputError(const QString& Text) : std::runtime_error(Text.toStdString()) {}

QString MidiOutputErrorText(platform::midi::Result Result) {
  const std::string text = platform::midi::ErrorText(Result);
  if (!text.empty()) return QString::fromStdString(text);
  return QStringLiteral("MIDI output error %1").arg(Result);
}

TMidiOutput::TMidiOutput(QObject* AOwner) : QObject(AOwner), fSystem(platform::midi::System()) {
  fNames << kDefaultOutputName;
  const unsigned count = fSystem->OutCount();
  for (unsigned id = 0; id < count; ++id) {
    platform::midi::OutCaps caps;
    // A device whose capabilities cannot be read still gets an entry, with an empty name, so that
    // entry i goes on meaning device i - 1.
    fNames << (fSystem->GetOutCaps(id, caps) == platform::midi::kOk
                   ? QString::fromStdString(caps.name)
                   : QString());
  }
}

TMidiOutput::~TMidiOutput() {
  Close();
}

void TMidiOutput::SetDeviceID(int Value) {
  // IsOpen takes the lock itself and the mutex is not recursive, so this must not be called with
  // fLock held.
  if (IsOpen() || Value < -1 || Value >= Numdevs()) return;
  fDeviceID = Value;
}

QString TMidiOutput::ProductName() const {
  return fNames.value(fDeviceID + 1);
}

void TMidiOutput::SetProductName(const QString& Value) {
  if (IsOpen()) return;
  // The first match counts: of two devices with the same name the lower number is chosen. Entry 3
  // gives device 2.
  const int index = fNames.indexOf(Value);
  if (index < 0)
    throw EMidiOutputError(QStringLiteral("MIDI output Device ") + Value +
                           QStringLiteral(" not installed"));
  fDeviceID = index - 1;
}

bool TMidiOutput::Open() {
  std::lock_guard lock(fLock);
  if (fPort) return true;
  std::unique_ptr<platform::midi::OutPort> port;
  if (fSystem->OpenOut(LayerId(fDeviceID), port) != platform::midi::kOk || !port) return false;
  fPort = std::move(port);
  return true;
}

void TMidiOutput::Close() {
  std::unique_ptr<platform::midi::OutPort> port;
  {
    std::lock_guard lock(fLock);
    // Only the pointer changes hands under the lock; the port is destroyed after the inner block,
    // when sends can take the lock again and find no port.
    port = std::move(fPort);
  }
}

bool TMidiOutput::IsOpen() const {
  std::lock_guard lock(fLock);
  return fPort != nullptr;
}

void TMidiOutput::Check(platform::midi::Result Result) const {
  if (Result != platform::midi::kOk) throw EMidiOutputError(MidiOutputErrorText(Result));
}

void TMidiOutput::PutShort(uint8_t Status, uint8_t Data1, uint8_t Data2) {
  std::lock_guard lock(fLock);
  if (!fPort) return;
  // The status goes in the lowest byte: 0x90, 60, 100 becomes 0x643C90.
  Check(fPort->ShortMsg(uint32_t{Status} | uint32_t{Data1} << 8 | uint32_t{Data2} << 16));
}

void TMidiOutput::PutLong(const uint8_t* Data, size_t Length) {
  std::lock_guard lock(fLock);
  if (!fPort || Length == 0) return;
  Check(fPort->LongMsg(Data, Length));
}

void TMidiOutput::AllNotesOff() {
  std::lock_guard lock(fLock);
  if (!fPort) return;
  // Channel 2 sends 0x7BB2. The first failure raises at once, and the channels after it get no
  // message.
  for (uint32_t channel = 0; channel < 16; ++channel)
    Check(fPort->ShortMsg((0xB0 | channel) | 123u << 8));
}

uint32_t TMidiOutput::Volume() {
  std::lock_guard lock(fLock);
  uint32_t volume = 0;
  if (!fPort || fPort->GetVolume(volume) != platform::midi::kOk) return 0;
  return volume;
}

void TMidiOutput::SetVolume(uint32_t Value) {
  std::lock_guard lock(fLock);
  if (!fPort) return;
  fPort->SetVolume(Value);
}

}  // namespace clefwarden::player

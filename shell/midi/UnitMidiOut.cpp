/*
 * Shares one open output port per device among all its users. A list indexed by device id holds a
 * weak reference to each live object; GetMidiOutDevice returns that object or opens a new one, and
 * the object's destructor clears its entry. The base class builds the MIDI bytes and SendBytes
 * passes them to the port. Two locks are involved: listMutex guards the list, and each object's
 * FLock guards its volume state.
 */
#include "shell/midi/UnitMidiOut.h"

#include <mutex>
#include <vector>

namespace {

using platform::midi::Result;

struct DeviceEntry {
  QString name;
  // The device's current object, or none. The entry holds no reference.
  TXKSysMidiOut* object = nullptr;
  // Already expired when the object's destructor runs, so the destructor recognises its entry by
  // the raw pointer instead.
  std::weak_ptr<TXKSysMidiOut> ref;
};

struct DeviceList {
  // Separate from entries being empty, so that a system with no output devices is not read again
  // on each use.
  bool made = false;
  std::vector<DeviceEntry> entries;
  // MIDI_MAPPER here means not resolved yet; the first opening through the mapper replaces it with
  // the real device id.
  uint32_t mapperId = MIDI_MAPPER;
};

// The last reference to an object may go on any thread, so its destructor reaches the list
// under this lock too.
std::recursive_mutex listMutex;

// The list as it stands, without reading the system. The destructor and the reset use this, so
// neither triggers a fresh read.
DeviceList& Storage() {
  static DeviceList list;
  return list;
}

DeviceList& List() {
  DeviceList& list = Storage();
  if (!list.made) {
    list.made = true;
    auto system = platform::midi::System();
    const unsigned count = system->OutCount();
    for (unsigned id = 0; id < count; ++id) {
      platform::midi::OutCaps caps;
      DeviceEntry e;
      if (system->GetOutCaps(id, caps) == platform::midi::kOk)
        e.name = QString::fromStdString(caps.name);
      // Added even when the capabilities could not be read, because the position in the list is
      // the device id.
      list.entries.push_back(std::move(e));
    }
  }
  return list;
}

}  // namespace

QString MidiOutErrorText(Result Result) {
  const std::string text = platform::midi::ErrorText(Result);
  if (!text.empty()) return QString::fromStdString(text);
  return QStringLiteral("Unknown MIDI-Out error No. %1").arg(static_cast<int>(Result));
}

void CheckMidiOutResult(Result Result) {
  if (Result != platform::midi::kOk) throw EXKMIDIError(MidiOutErrorText(Result));
}

TXKSysMidiOut::TXKSysMidiOut(uint32_t ADeviceID) {
  auto system = platform::midi::System();
  CheckMidiOutResult(system->GetOutCaps(ADeviceID, FDeviceCaps));
  CheckMidiOutResult(system->OpenOut(ADeviceID, FHandle));
  // Asked of the port because ADeviceID may be MIDI_MAPPER, while the list needs the id of the
  // device actually opened.
  FDeviceID = FHandle->DeviceId();
}

TXKSysMidiOut::~TXKSysMidiOut() {
  // Has to run in this class: once the base destructor is reached, SendBytes no longer leads to
  // this port.
  ReleaseActiveNotes();
  FHandle.reset();
  std::lock_guard lock(listMutex);
  DeviceList& list = Storage();
  // The list may have been reset since, or the entry may already name a newer object for the same
  // device; in either case it is left alone.
  if (FDeviceID < list.entries.size() && list.entries[FDeviceID].object == this) {
    list.entries[FDeviceID].object = nullptr;
    list.entries[FDeviceID].ref.reset();
  }
}

QString TXKSysMidiOut::GetName() {
  return QString::fromStdString(FDeviceCaps.name);
}

void TXKSysMidiOut::SendBytes(std::span<const uint8_t> Data) {
  if (Data.empty()) return;
  if (Data.size() <= 3) {
    uint32_t packed = 0;
    // The first byte goes lowest: 0x90, 0x3C, 0x64 become 0x00643C90.
    for (size_t i = 0; i < Data.size(); ++i) packed |= uint32_t{Data[i]} << (8 * i);
    CheckMidiOutResult(FHandle->ShortMsg(packed));
  } else {
    CheckMidiOutResult(FHandle->LongMsg(Data.data(), Data.size()));
  }
}

uint16_t TXKSysMidiOut::GetChannelVolume(TStereoChannel Channel) {
  std::lock_guard lock(FLock);
  uint32_t v = 0;
  // When the device cannot report its volume, the last known value answers. Left is the low half
  // and right the high half: 0x8000FFFF is left 0xFFFF, right 0x8000.
  if (FHandle->GetVolume(v) == platform::midi::kOk) FVolume = v;
  return static_cast<uint16_t>(Channel == scLeft ? FVolume : FVolume >> 16);
}

void TXKSysMidiOut::SetChannelVolume(TStereoChannel Channel, uint16_t Value) {
  std::lock_guard lock(FLock);
  // The other side is read back first so that it is kept. That read also refreshes FVolume, which
  // ApplyStereoVolume compares against, and it takes FLock again, which the recursive mutex
  // allows.
  if (Channel == scLeft)
    ApplyStereoVolume(Value, GetChannelVolume(scRight));
  else
    ApplyStereoVolume(GetChannelVolume(scLeft), Value);
}

uint16_t TXKSysMidiOut::GetVolume() {
  return GetChannelVolume(scLeft);
}

void TXKSysMidiOut::SetVolume(uint16_t Value) {
  std::lock_guard lock(FLock);
  ApplyStereoVolume(Value, Value);
}

void TXKSysMidiOut::ApplyStereoVolume(uint16_t Left, uint16_t Right) {
  const uint32_t v = uint32_t{Right} << 16 | Left;
  if (v == FVolume) return;
  if (FDeviceCaps.hasVolume) CheckMidiOutResult(FHandle->SetVolume(v));
  // Reached only if the device accepted the value, so after a failure the same volume is sent
  // again and not skipped as unchanged. A device without volume control just has it remembered.
  FVolume = v;
}

std::shared_ptr<IXKWinMidiOut> GetMidiOutDevice(uint32_t ADeviceID) {
  std::lock_guard lock(listMutex);
  DeviceList& list = List();
  // Once the mapper is resolved, a mapper request and a request for that device's own id share one
  // object.
  uint32_t id = ADeviceID == MIDI_MAPPER ? list.mapperId : ADeviceID;
  if (id != MIDI_MAPPER) {
    if (id >= list.entries.size()) CheckMidiOutResult(platform::midi::kErrBadDeviceId);
    if (auto existing = list.entries[id].ref.lock()) return existing;
  }
  auto object = std::make_shared<TXKSysMidiOut>(id);
  if (id == MIDI_MAPPER) list.mapperId = object->DeviceID();
  // A device whose id is not in the list gets no entry, so its object is not shared with later
  // calls.
  if (object->DeviceID() < list.entries.size()) {
    DeviceEntry& e = list.entries[object->DeviceID()];
    e.object = object.get();
    e.ref = object;
  }
  return object;
}

QStringList MidiOutDeviceList() {
  std::lock_guard lock(listMutex);
  QStringList names;
  for (const DeviceEntry& e : List().entries) names << e.name;
  return names;
}

void ResetMidiOutDeviceList() {
  std::lock_guard lock(listMutex);
  DeviceList& list = Storage();
  list.entries.clear();
  list.mapperId = MIDI_MAPPER;
  list.made = false;
}

/*
 * Runs the system's MIDI input ports and turns the driver's callbacks into the two events. Opening
 * a device queues its one SysEx buffer and starts the port. Short messages go straight to their
 * handler, while SysEx bytes pass through the device's stream before the buffer is queued again.
 * The device index travels as the callback's instance value, so the names, ports and buffers are
 * kept in lists that share the same index. Open and Close run on one thread and the callbacks on
 * another, which is why the state they share is set before a port is started or stopped.
 */
#include "shell/midi/UnitMidiIn.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace {

using platform::midi::kOk;
using platform::midi::Result;

// Must not exceed the size of TSysExBuffer, because the driver is told it may fill this many
// bytes.
constexpr uint32_t kSysExBufferLength = 2048;

// Callbacks run on the driver's thread, where no exception may leave: it is shown by the
// application on its own thread, as any handler's exception is.
void ReportOnGuiThread(std::exception_ptr e) {
  // The queued call returns at once and rethrows later from the application's event loop; the
  // exception_ptr keeps the exception alive until then. With no application object the exception
  // is dropped.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [e] { std::rethrow_exception(e); }, Qt::QueuedConnection);
}

}  // namespace

void TBytesStream::Write(const uint8_t* Data, size_t Count) {
  // Writing overwrites from the position and grows the stream only past its end: 4 bytes written
  // at position 0 of a 10-byte stream leave its size at 10.
  if (fPosition + Count > fBytes.size()) fBytes.resize(fPosition + Count);
  std::memcpy(fBytes.data() + fPosition, Data, Count);
  fPosition += Count;
}

size_t TBytesStream::Read(uint8_t* Data, size_t Count) {
  // The subtraction cannot wrap, because SetPosition, Write and Clear all keep the position within
  // the size. At the end of the stream n is 0.
  const size_t n = std::min(Count, fBytes.size() - fPosition);
  std::memcpy(Data, fBytes.data() + fPosition, n);
  fPosition += n;
  return n;
}

void TBytesStream::Clear() {
  fBytes.clear();
  fPosition = 0;
}

bool TXKSysMidiIn::IsOpen(int aDeviceIndex) const {
  return aDeviceIndex >= 0 && aDeviceIndex < static_cast<int>(fHandles.size()) &&
         fHandles[aDeviceIndex] != nullptr;
}

void TXKSysMidiIn::CloseAll() {
  for (int i = 0; i < static_cast<int>(fDevices.size()); ++i) Close(i);
}

void TXKSysMidiIn::CheckMidiInResult(Result Result) {
  // Stored before the test, so success is recorded too. The field is atomic because
  // HandleSysExBuffer comes here on the driver's thread.
  fMidiResult = Result;
  if (Result == kOk) return;
  const std::string text = platform::midi::ErrorText(Result);
  if (!text.empty()) throw std::runtime_error(text);
  throw std::runtime_error(
      QStringLiteral("Unknown MIDI-In error No. %1").arg(static_cast<int>(Result)).toStdString());
}

platform::midi::InPort* TXKSysMidiIn::DeviceHandle(int Index) {
  if (Index < 0 || Index >= static_cast<int>(fDevices.size())) {
    throw std::runtime_error(QStringLiteral("%1: Device index out of bounds! (%2)")
                                 .arg(QString::fromLatin1(ClassName()))
                                 .arg(Index)
                                 .toStdString());
  }
  // A null result means a valid index whose device is closed; Open and Close rely on that to
  // return early.
  return fHandles[Index].get();
}

TSysExData::TSysExData() {
  // The header points into this same object, so the object must stay at its address. TMidiIn holds
  // it through a unique_ptr, which lets the list grow without moving it.
  SysExHeader.data = reinterpret_cast<uint8_t*>(SysExData.data());
  SysExHeader.bufferLength = kSysExBufferLength;
}

TMidiIn::TMidiIn() : fSystem(platform::midi::System()) {
  const unsigned count = fSystem->InCount();
  for (unsigned id = 0; id < count; ++id) {
    platform::midi::InCaps caps;
    CheckMidiInResult(fSystem->GetInCaps(id, caps));
    fDevices << QString::fromStdString(caps.name);
    fHandles.emplace_back();
    fSysExData.push_back(std::make_unique<TSysExData>());
  }
}

TMidiIn::~TMidiIn() {
  for (int i = 0; i < static_cast<int>(fDevices.size()); ++i) {
    try {
      Close(i);
    } catch (...) {
      // Dropping the port below closes it all the same.
    }
    // Ports must go here and not with the members: fSysExData belongs to this class and is
    // destroyed before the base class's fHandles, so a port left open would outlive its buffer.
    fHandles[i].reset();
  }
}

void TMidiIn::Open(int aDeviceIndex) {
  if (DeviceHandle(aDeviceIndex)) return;
  std::unique_ptr<platform::midi::InPort> port;
  CheckMidiInResult(fSystem->OpenIn(static_cast<unsigned>(aDeviceIndex), this, aDeviceIndex, port));
  TSysExData& sx = *fSysExData[aDeviceIndex];
  sx.Closing = false;
  sx.SysExHeader.flags = 0;
  sx.SysExStream().Clear();
  // Recorded before the buffer is queued, since HandleSysExBuffer uses this entry on the driver's
  // thread to queue the buffer again.
  fHandles[aDeviceIndex] = std::move(port);
  platform::midi::InPort* h = fHandles[aDeviceIndex].get();
  Result r = h->AddBuffer(&sx.SysExHeader);
  if (r == kOk) r = h->Start();
  if (r != kOk) {
    // Not left half open: the device is closed again and not recorded as open.
    sx.Closing = true;
    // The results of these two calls are ignored so that the error raised is the one that made the
    // opening fail.
    h->Reset();
    h->Close();
    fHandles[aDeviceIndex].reset();
    CheckMidiInResult(r);
  }
}

void TMidiIn::Close(int aDeviceIndex) {
  platform::midi::InPort* h = DeviceHandle(aDeviceIndex);
  if (!h) return;
  // A buffer that comes back while closing is not handed to the driver again, or the
  // close would find it still queued.
  fSysExData[aDeviceIndex]->Closing = true;
  CheckMidiInResult(h->Stop());
  CheckMidiInResult(h->Reset());
  CheckMidiInResult(h->Close());
  // Dropping the port is what marks the device closed, as IsOpen and DeviceHandle look only at
  // this pointer.
  fHandles[aDeviceIndex].reset();
}

// Unpacks the message from the lowest byte up: 0x00403C90 gives status 0x90, data 0x3C (60) and
// 0x40 (64). The top byte is ignored.
void TMidiIn::OnShortMessage(uintptr_t instance, uint32_t packed) {
  try {
    if (OnMidiData)
      OnMidiData(static_cast<int>(instance), packed & 0xFF, (packed >> 8) & 0xFF,
                 (packed >> 16) & 0xFF);
  } catch (...) {
    ReportOnGuiThread(std::current_exception());
  }
}

void TMidiIn::OnLongData(uintptr_t instance, platform::midi::MidiHeader*) {
  try {
    HandleSysExBuffer(static_cast<int>(instance));
  } catch (...) {
    ReportOnGuiThread(std::current_exception());
  }
}

void TMidiIn::HandleSysExBuffer(int i) {
  TSysExData& sx = *fSysExData[i];
  platform::midi::MidiHeader& h = sx.SysExHeader;
  // An empty buffer ends here, with no event and without being queued again.
  if (h.bytesRecorded == 0) return;
  TBytesStream& stream = sx.SysExStream();
  stream.Write(h.data, h.bytesRecorded);
  // Without the done flag the bytes stay in the stream and the next buffer's bytes are appended to
  // them.
  if (h.flags & platform::midi::kHeaderDone) {
    // Write left the position at the end, where a handler's Read would return 0 bytes.
    stream.SetPosition(0);
    if (OnSysExData) OnSysExData(i, stream);
    stream.Clear();
  }
  h.bytesRecorded = 0;
  if (sx.Closing) return;
  CheckMidiInResult(fHandles[i]->AddBuffer(&h));
}

namespace {
std::mutex midiInMutex;
std::unique_ptr<TMidiIn>& MidiInObject() {
  static std::unique_ptr<TMidiIn> object;
  return object;
}
}  // namespace

TMidiIn& GetMidiIn() {
  // The lock covers making the object, not its use: the returned reference is valid only until
  // ReleaseMidiIn.
  std::lock_guard lock(midiInMutex);
  if (!MidiInObject()) MidiInObject() = std::make_unique<TMidiIn>();
  return *MidiInObject();
}

void ReleaseMidiIn() {
  std::lock_guard lock(midiInMutex);
  MidiInObject().reset();
}

void SetMidiInStates(TMidiIn& MidiIn, const std::function<bool(int)>& wanted, int maxDevices) {
  QStringList failures;
  const int count = std::min(static_cast<int>(MidiIn.Devices().size()), maxDevices);
  for (int i = count - 1; i >= 0; --i) {
    try {
      // wanted is called inside the try, so a std::exception from it is collected like a device
      // failure. With 3 devices and maxDevices 10 the loop visits 2, 1, 0.
      if (wanted(i))
        MidiIn.Open(i);
      else
        MidiIn.Close(i);
    } catch (const std::exception& e) {
      failures << QString::fromUtf8(e.what());
    }
  }
  if (!failures.isEmpty()) throw std::runtime_error(failures.join(u'\n').toStdString());
}

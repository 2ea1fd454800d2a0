#include "platform/midi/RecordingMidi.h"

#include <cstdio>

#include "platform/midi/InputDelivery.h"

namespace platform::midi {

std::string HexBytes(const uint8_t* bytes, size_t size) {
  std::string s;
  char buf[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
    s += buf;
  }
  return s;
}

namespace {
std::string Hex32(uint32_t v) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}
}  // namespace

class RecordingMidiSystem::RecOutPort : public OutPort {
 public:
  RecOutPort(RecordingMidiSystem& sys, unsigned id) : sys_(sys), id_(id) {}
  ~RecOutPort() override {
    std::lock_guard lock(sys_.mutex_);
    --sys_.outs_[id_].open;
    sys_.Record("close out " + std::to_string(id_));
  }
  unsigned DeviceId() const override { return id_; }

  Result ShortMsg(uint32_t packed) override {
    std::lock_guard lock(sys_.mutex_);
    OutState& s = sys_.outs_[id_];
    sys_.Record("out " + std::to_string(id_) + " short " + Hex32(packed));
    if (s.sendError != kOk) return s.sendError;
    const uint8_t bytes[3] = {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                              static_cast<uint8_t>(packed >> 16)};
    size_t size = ShortMessageLength(bytes[0]);
    if (size == 0) size = lastStatus_ ? ShortMessageLength(lastStatus_) - 1 : 2;
    if (bytes[0] >= 0x80) lastStatus_ = bytes[0] < 0xF0 ? bytes[0] : 0;
    s.sent.push_back(HexBytes(bytes, size));
    return kOk;
  }

  Result LongMsg(const uint8_t* data, size_t size) override {
    std::lock_guard lock(sys_.mutex_);
    OutState& s = sys_.outs_[id_];
    const std::string hex = HexBytes(data, size);
    sys_.Record("out " + std::to_string(id_) + " long " + hex);
    if (s.sendError != kOk) return s.sendError;
    s.sent.push_back(hex);
    lastStatus_ = 0;
    return kOk;
  }

  Result GetVolume(uint32_t& volume) override {
    std::lock_guard lock(sys_.mutex_);
    const OutState& s = sys_.outs_[id_];
    if (!s.device.hasVolume) return kErrNotSupported;
    volume = s.device.volume;
    return kOk;
  }

  Result SetVolume(uint32_t volume) override {
    std::lock_guard lock(sys_.mutex_);
    OutState& s = sys_.outs_[id_];
    sys_.Record("out " + std::to_string(id_) + " volume " + Hex32(volume));
    if (s.device.hasVolume) s.device.volume = volume;
    return kOk;
  }

 private:
  RecordingMidiSystem& sys_;
  unsigned id_;
  uint8_t lastStatus_ = 0;
};

class RecordingMidiSystem::RecInPort : public InPort {
 public:
  RecInPort(RecordingMidiSystem& sys, unsigned id, InClient* client, uintptr_t instance)
      : sys_(sys), id_(id), delivery_(client, instance) {}
  ~RecInPort() override {
    delivery_.Shutdown();
    Forget();
  }
  Result AddBuffer(MidiHeader* header) override {
    Note("add");
    return delivery_.AddBuffer(header);
  }
  Result Start() override {
    Note("start");
    Result r = kOk;
    {
      std::lock_guard lock(sys_.mutex_);
      r = sys_.ins_[id_].startError;
    }
    return r != kOk ? r : delivery_.Start();
  }
  Result Stop() override {
    Note("stop");
    return delivery_.Stop();
  }
  Result Reset() override {
    Note("reset");
    return delivery_.Reset();
  }
  Result Close() override {
    const Result r = delivery_.PrepareClose();
    if (r == kOk) Forget();
    return r;
  }
  InputDelivery& Delivery() { return delivery_; }

 private:
  void Note(const char* what) {
    std::lock_guard lock(sys_.mutex_);
    sys_.Record("in " + std::to_string(id_) + " " + what);
  }
  void Forget() {
    std::lock_guard lock(sys_.mutex_);
    auto it = sys_.openIns_.find(id_);
    if (it == sys_.openIns_.end() || it->second != this) return;
    sys_.openIns_.erase(it);
    sys_.Record("close in " + std::to_string(id_));
  }

  RecordingMidiSystem& sys_;
  unsigned id_;
  InputDelivery delivery_;
};

void RecordingMidiSystem::Record(const std::string& line) {
  log_.push_back(line);
}

unsigned RecordingMidiSystem::AddOut(OutDevice device) {
  std::lock_guard lock(mutex_);
  OutState state;
  state.device = std::move(device);
  outs_.push_back(std::move(state));
  return static_cast<unsigned>(outs_.size() - 1);
}

unsigned RecordingMidiSystem::AddIn(InDevice device) {
  std::lock_guard lock(mutex_);
  ins_.push_back(std::move(device));
  return static_cast<unsigned>(ins_.size() - 1);
}

std::vector<std::string> RecordingMidiSystem::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void RecordingMidiSystem::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

std::vector<std::string> RecordingMidiSystem::Sent(unsigned id) const {
  std::lock_guard lock(mutex_);
  return id < outs_.size() ? outs_[id].sent : std::vector<std::string>{};
}

void RecordingMidiSystem::ClearSent() {
  std::lock_guard lock(mutex_);
  for (auto& o : outs_) o.sent.clear();
}

void RecordingMidiSystem::FailSends(unsigned id, Result r) {
  std::lock_guard lock(mutex_);
  outs_.at(id).sendError = r;
}

void RecordingMidiSystem::FailOpen(unsigned id, Result r) {
  std::lock_guard lock(mutex_);
  outs_.at(id).device.openError = r;
}

uint32_t RecordingMidiSystem::Volume(unsigned id) const {
  std::lock_guard lock(mutex_);
  return outs_.at(id).device.volume;
}

int RecordingMidiSystem::OpenOutputs(unsigned id) const {
  std::lock_guard lock(mutex_);
  return outs_.at(id).open;
}

void RecordingMidiSystem::Receive(unsigned id, const std::vector<uint8_t>& bytes) {
  InputDelivery* delivery = nullptr;
  {
    std::lock_guard lock(mutex_);
    auto it = openIns_.find(id);
    if (it == openIns_.end()) return;
    delivery = &it->second->Delivery();
  }
  // The port stays open while its test delivers to it: tests close from the same thread.
  delivery->Deliver(bytes.data(), bytes.size());
}

bool RecordingMidiSystem::InputOpen(unsigned id) const {
  std::lock_guard lock(mutex_);
  return openIns_.count(id) != 0;
}

size_t RecordingMidiSystem::QueuedBuffers(unsigned id) const {
  InputDelivery* delivery = nullptr;
  {
    std::lock_guard lock(mutex_);
    auto it = openIns_.find(id);
    if (it == openIns_.end()) return 0;
    delivery = &it->second->Delivery();
  }
  // Asked without the system's lock: a delivery holds its own lock while its handler adds a
  // buffer, which takes the system's lock to note it.
  return delivery->QueuedBuffers();
}

unsigned RecordingMidiSystem::OutCount() {
  std::lock_guard lock(mutex_);
  return static_cast<unsigned>(outs_.size());
}

Result RecordingMidiSystem::GetOutCaps(unsigned id, OutCaps& caps) {
  std::lock_guard lock(mutex_);
  if (id == kMidiMapper && !outs_.empty()) id = 0;
  if (id >= outs_.size()) return kErrBadDeviceId;
  if (outs_[id].device.capsError != kOk) return outs_[id].device.capsError;
  caps = {LimitName(outs_[id].device.name), outs_[id].device.hasVolume};
  return kOk;
}

Result RecordingMidiSystem::OpenOut(unsigned id, std::unique_ptr<OutPort>& port) {
  std::lock_guard lock(mutex_);
  if (id == kMidiMapper && !outs_.empty()) id = 0;
  if (id >= outs_.size()) return kErrBadDeviceId;
  if (outs_[id].device.openError != kOk) return outs_[id].device.openError;
  ++outs_[id].open;
  Record("open out " + std::to_string(id));
  port = std::make_unique<RecOutPort>(*this, id);
  return kOk;
}

unsigned RecordingMidiSystem::InCount() {
  std::lock_guard lock(mutex_);
  return static_cast<unsigned>(ins_.size());
}

Result RecordingMidiSystem::GetInCaps(unsigned id, InCaps& caps) {
  std::lock_guard lock(mutex_);
  if (id >= ins_.size()) return kErrBadDeviceId;
  if (ins_[id].capsError != kOk) return ins_[id].capsError;
  caps = {LimitName(ins_[id].name)};
  return kOk;
}

Result RecordingMidiSystem::OpenIn(unsigned id, InClient* client, uintptr_t instance,
                                   std::unique_ptr<InPort>& port) {
  std::lock_guard lock(mutex_);
  if (id >= ins_.size()) return kErrBadDeviceId;
  if (ins_[id].openError != kOk) return ins_[id].openError;
  if (openIns_.count(id)) return kErrAllocated;
  auto p = std::make_unique<RecInPort>(*this, id, client, instance);
  openIns_[id] = p.get();
  Record("open in " + std::to_string(id));
  port = std::move(p);
  return kOk;
}

}  // namespace platform::midi

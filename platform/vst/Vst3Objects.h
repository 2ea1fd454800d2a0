#pragma once
// The host's side of the VST 3 interfaces: the host application with its messages and
// attribute lists, a memory stream, the parameter changes and event lists passed to process,
// and the run loop that the Qt event loop services for a plug-in's view.
#include <QObject>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst/Vst3Abi.h"

class QSocketNotifier;
class QTimer;

namespace platform::vst::v3host {

using namespace platform::vst::v3;

// Query helper: `obj` answers for `iid` when it is one of `ids`.
template <typename Self>
tresult Answer(Self* self, const TUID iid, void** obj, std::initializer_list<Uid> ids) {
  for (const Uid& id : ids)
    if (id.Is(iid)) {
      self->addRef();
      *obj = self;
      return kResultOk;
    }
  *obj = nullptr;
  return kNoInterface;
}

// Reference counts of objects that their C++ owner keeps: counted, never freeing.
#define ZT_VST3_OWNED_REFS    \
  uint32 addRef() override {  \
    return 1;                 \
  }                           \
  uint32 release() override { \
    return 1;                 \
  }

class AttributeList final : public IAttributeList {
 public:
  tresult queryInterface(const TUID iid, void** obj) override {
    return Answer(this, iid, obj, {kFUnknownIid, kIAttributeListIid});
  }
  uint32 addRef() override { return ++refs_; }
  uint32 release() override;
  tresult setInt(AttrID id, int64 value) override;
  tresult getInt(AttrID id, int64& value) override;
  tresult setFloat(AttrID id, double value) override;
  tresult getFloat(AttrID id, double& value) override;
  tresult setString(AttrID id, const TChar* string) override;
  tresult getString(AttrID id, TChar* string, uint32 sizeInBytes) override;
  tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) override;
  tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override;

 private:
  std::atomic<uint32> refs_{1};
  std::map<std::string, int64> ints_;
  std::map<std::string, double> floats_;
  std::map<std::string, std::u16string> strings_;
  std::map<std::string, std::vector<char>> binaries_;
};

class Message final : public IMessage {
 public:
  tresult queryInterface(const TUID iid, void** obj) override {
    return Answer(this, iid, obj, {kFUnknownIid, kIMessageIid});
  }
  uint32 addRef() override { return ++refs_; }
  uint32 release() override;
  FIDString getMessageID() override { return id_.c_str(); }
  void setMessageID(FIDString id) override { id_ = id ? id : ""; }
  IAttributeList* getAttributes() override { return &attributes_; }

 private:
  std::atomic<uint32> refs_{1};
  std::string id_;
  AttributeList attributes_;
};

class HostApplication final : public IHostApplication {
 public:
  tresult queryInterface(const TUID iid, void** obj) override {
    return Answer(this, iid, obj, {kFUnknownIid, kIHostApplicationIid});
  }
  ZT_VST3_OWNED_REFS
  tresult getName(String128 name) override;
  tresult createInstance(TUID cid, TUID iid, void** obj) override;
};

// A growing memory stream for the component's state.
class MemoryStream final : public IBStream {
 public:
  tresult queryInterface(const TUID iid, void** obj) override {
    return Answer(this, iid, obj, {kFUnknownIid, kIBStreamIid});
  }
  ZT_VST3_OWNED_REFS
  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
  tresult seek(int64 pos, int32 mode, int64* result) override;
  tresult tell(int64* pos) override;
  void Rewind() { pos_ = 0; }

 private:
  std::vector<char> data_;
  std::size_t pos_ = 0;
};

// One parameter's points of a block; fixed room, no allocation while processing.
class ParamQueue final : public IParamValueQueue {
 public:
  static constexpr int kMaxPoints = 32;
  tresult queryInterface(const TUID iid, void** obj) override {
    return Answer(this, iid, obj, {kFUnknownIid, kIParamValueQueueIid});
  }
  ZT_VST3_OWNED_REFS
  ParamID getParameterId() override { return id_; }
  int32 getPointCount() override { return count_; }
  tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
  tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) override;
  void Reset(ParamID id) {
    id_ = id;
    count_ = 0;
  }

 private:
  ParamID id_ = 0;
  int32 count_ = 0;
  int32 offsets_[kMaxPoints] = {};
  ParamValue values_[kMaxPoints] = {};
};

// The changes of one block, for either direction; fixed room for kMaxParams parameters.
class ParameterChanges final : public IParameterChanges {
 public:
  static constexpr int kMaxParams = 64;
  tresult queryInterface(const TUID iid, void** obj) override {
    return Answer(this, iid, obj, {kFUnknownIid, kIParameterChangesIid});
  }
  ZT_VST3_OWNED_REFS
  int32 getParameterCount() override { return count_; }
  IParamValueQueue* getParameterData(int32 index) override;
  IParamValueQueue* addParameterData(const ParamID& id, int32& index) override;
  void Clear() { count_ = 0; }

 private:
  int32 count_ = 0;
  ParamQueue queues_[kMaxParams];
};

// An effect takes and gives no events: an empty list that drops what is added.
class EmptyEventList final : public IEventList {
 public:
  tresult queryInterface(const TUID iid, void** obj) override {
    return Answer(this, iid, obj, {kFUnknownIid, kIEventListIid});
  }
  ZT_VST3_OWNED_REFS
  int32 getEventCount() override { return 0; }
  tresult getEvent(int32, Event&) override { return kResultFalse; }
  tresult addEvent(Event&) override { return kResultOk; }
};

// The Linux run loop of a view: file descriptors watched by socket notifiers and timers, all
// on the GUI thread's Qt event loop.
class RunLoop final : public IRunLoop {
 public:
  RunLoop();
  ~RunLoop();
  tresult queryInterface(const TUID iid, void** obj) override {
    return Answer(this, iid, obj, {kFUnknownIid, kIRunLoopIid});
  }
  ZT_VST3_OWNED_REFS
  tresult registerEventHandler(IEventHandler* handler, int fd) override;
  tresult unregisterEventHandler(IEventHandler* handler) override;
  tresult registerTimer(ITimerHandler* handler, uint64 milliseconds) override;
  tresult unregisterTimer(ITimerHandler* handler) override;
  // Drops every registration (the view is gone).
  void Clear();
  int Registrations() const { return static_cast<int>(fds_.size() + timers_.size()); }

 private:
  struct Fd {
    IEventHandler* handler;
    std::unique_ptr<QSocketNotifier> notifier;
  };
  struct Timer {
    ITimerHandler* handler;
    std::unique_ptr<QTimer> timer;
  };
  std::vector<Fd> fds_;
  std::vector<Timer> timers_;
};

}  // namespace platform::vst::v3host

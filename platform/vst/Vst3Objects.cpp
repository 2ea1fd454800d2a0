/*
 * Implements the objects that a plug-in calls back into: attribute lists and messages, a byte
 * stream for state, parameter changes for a block, and a run loop built on Qt notifiers and
 * timers. Lists and messages are created on request and free themselves when their count reaches
 * zero, while the others belong to C++ owners. The parameter classes use fixed arrays that are
 * refilled for each block, so processing doesn't allocate in them. The run loop turns a view's
 * registrations into Qt objects and keeps them until they are unregistered or cleared.
 */
#include "platform/vst/Vst3Objects.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace platform::vst::v3host {

namespace {
// A null id becomes the empty key, since building a std::string from a null pointer is undefined.
std::string Key(AttrID id) {
  return id ? std::string(id) : std::string();
}
}  // namespace

// The count starts at 1, so whoever creates the list owns the first reference. The result is kept
// in a local because refs_ no longer exists after the delete.
uint32 AttributeList::release() {
  const uint32 left = --refs_;
  if (left == 0) delete this;
  return left;
}

tresult AttributeList::setInt(AttrID id, int64 value) {
  ints_[Key(id)] = value;
  return kResultOk;
}

tresult AttributeList::getInt(AttrID id, int64& value) {
  auto it = ints_.find(Key(id));
  // A missing id leaves the caller's variable untouched. Each value type has its own map, so an
  // integer isn't found by getFloat.
  if (it == ints_.end()) return kResultFalse;
  value = it->second;
  return kResultOk;
}

tresult AttributeList::setFloat(AttrID id, double value) {
  floats_[Key(id)] = value;
  return kResultOk;
}

tresult AttributeList::getFloat(AttrID id, double& value) {
  auto it = floats_.find(Key(id));
  if (it == floats_.end()) return kResultFalse;
  value = it->second;
  return kResultOk;
}

tresult AttributeList::setString(AttrID id, const TChar* string) {
  // A null string is stored as an empty one, so a later getString succeeds with no text.
  strings_[Key(id)] = string ? std::u16string(string) : std::u16string();
  return kResultOk;
}

tresult AttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes) {
  auto it = strings_.find(Key(id));
  if (it == strings_.end() || !string || sizeInBytes < sizeof(TChar)) return kResultFalse;
  // The size is in bytes and one character is kept for the terminator. With two-byte characters, 8
  // bytes leave room for 3, so "abcd" comes back as "abc" and still counts as success.
  const std::size_t room = sizeInBytes / sizeof(TChar) - 1;
  const std::size_t n = std::min(room, it->second.size());
  std::memcpy(string, it->second.data(), n * sizeof(TChar));
  string[n] = 0;
  return kResultOk;
}

tresult AttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes) {
  const char* p = static_cast<const char*>(data);
  // Null data stores an empty value whatever size was given.
  binaries_[Key(id)] = p ? std::vector<char>(p, p + sizeInBytes) : std::vector<char>();
  return kResultOk;
}

tresult AttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes) {
  auto it = binaries_.find(Key(id));
  if (it == binaries_.end()) return kResultFalse;
  // The caller gets a pointer into the list, not a copy. It holds until the same id is set again
  // or the list is destroyed.
  data = it->second.data();
  sizeInBytes = static_cast<uint32>(it->second.size());
  return kResultOk;
}

uint32 Message::release() {
  const uint32 left = --refs_;
  if (left == 0) delete this;
  return left;
}

tresult HostApplication::getName(String128 name) {
  const char16_t text[] = u"Zentrillo";
  // The size of the array includes its terminating zero, so that is copied too.
  std::memcpy(name, text, sizeof text);
  return kResultOk;
}

tresult HostApplication::createInstance(TUID cid, TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  // Class and interface must both name the same type. The new object starts with one reference,
  // which passes to the caller.
  if (kIMessageIid.Is(cid) && kIMessageIid.Is(iid)) {
    *obj = static_cast<IMessage*>(new Message);
    return kResultOk;
  }
  if (kIAttributeListIid.Is(cid) && kIAttributeListIid.Is(iid)) {
    *obj = static_cast<IAttributeList*>(new AttributeList);
    return kResultOk;
  }
  return kResultFalse;
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytes < 0 || (!buffer && numBytes > 0)) return kInvalidArgument;
  // A read near the end is cut short and still succeeds: with 10 bytes and the position at 8,
  // asking for 4 gives 2. The subtraction can't wrap, because each method keeps pos_ within the
  // data.
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(numBytes), data_.size() - pos_);
  if (n) std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  if (numBytesRead) *numBytesRead = static_cast<int32>(n);
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytes < 0 || (!buffer && numBytes > 0)) return kInvalidArgument;
  const std::size_t n = static_cast<std::size_t>(numBytes);
  // Bytes under the position are overwritten and the stream grows only by what is lacking: 4 bytes
  // written at 8 of 10 make it 12 long.
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  if (n) std::memcpy(data_.data() + pos_, buffer, n);
  pos_ += n;
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 base = 0;
  if (mode == kIBSeekCur)
    base = static_cast<int64>(pos_);
  else if (mode == kIBSeekEnd)
    base = static_cast<int64>(data_.size());
  else if (mode != kIBSeekSet)
    return kInvalidArgument;
  const int64 target = base + pos;
  // A refused seek leaves the position where it was.
  if (target < 0) return kInvalidArgument;
  // A target past the end stops at the end, so no gap can form: seeking to 15 in 10 bytes gives
  // 10, which is also the reported result.
  pos_ = std::min(static_cast<std::size_t>(target), data_.size());
  if (result) *result = static_cast<int64>(pos_);
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
  if (!pos) return kInvalidArgument;
  *pos = static_cast<int64>(pos_);
  return kResultOk;
}

tresult ParamQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= count_) return kInvalidArgument;
  sampleOffset = offsets_[index];
  value = values_[index];
  return kResultOk;
}

tresult ParamQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
  // A point at the same offset replaces the last one; a full queue keeps its last value fresh.
  if (count_ > 0 && offsets_[count_ - 1] >= sampleOffset) {
    // RunBlock adds each edit at offset 0, so a repeated edit of one parameter lands here and the
    // queue still holds one point.
    offsets_[count_ - 1] = sampleOffset;
    values_[count_ - 1] = value;
    index = count_ - 1;
    return kResultOk;
  }
  if (count_ == kMaxPoints) {
    // The offset of the last point stays as it was; only its value follows.
    values_[count_ - 1] = value;
    index = count_ - 1;
    return kResultOk;
  }
  offsets_[count_] = sampleOffset;
  values_[count_] = value;
  index = count_++;
  return kResultOk;
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
  // The queues sit in a fixed array, so the pointer doesn't move when parameters are added.
  return index >= 0 && index < count_ ? &queues_[index] : nullptr;
}

// Finds the queue of a parameter or starts one, so each id has at most one queue in a block. With
// kMaxParams ids in use a new one gets null, which callers must check for.
IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index) {
  for (int32 i = 0; i < count_; ++i)
    if (queues_[i].getParameterId() == id) {
      index = i;
      return &queues_[i];
    }
  if (count_ == kMaxParams) return nullptr;
  // Clear only resets the number of queues, so a reused one still holds old points until this.
  queues_[count_].Reset(id);
  index = count_;
  return &queues_[count_++];
}

// Defined here with the destructor, where QSocketNotifier and QTimer are complete types; the
// header only declares them, and unique_ptr needs the full type to delete one.
RunLoop::RunLoop() = default;

RunLoop::~RunLoop() {
  Clear();
}

// The handler is kept as a plain pointer with no reference added, so it must be unregistered or
// cleared before it is destroyed. One handler may watch several descriptors.
tresult RunLoop::registerEventHandler(IEventHandler* handler, int fd) {
  if (!handler || fd < 0) return kInvalidArgument;
  auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated,
                   [handler, fd] { handler->onFDIsSet(fd); });
  fds_.push_back({handler, std::move(notifier)});
  return kResultOk;
}

// A handler may unregister from inside its own call: the notifier or timer that is calling is
// switched off at once and deleted once control is back in the event loop.
tresult RunLoop::unregisterEventHandler(IEventHandler* handler) {
  // Removes each registration of this handler, whatever its descriptor; a handler that isn't found
  // is an invalid argument.
  bool found = false;
  for (auto it = fds_.begin(); it != fds_.end();) {
    if (it->handler != handler) {
      ++it;
      continue;
    }
    it->notifier->setEnabled(false);
    // The unique_ptr has to let go first, or erasing the entry would delete the notifier at once,
    // perhaps during its own signal.
    it->notifier.release()->deleteLater();
    it = fds_.erase(it);
    found = true;
  }
  return found ? kResultOk : kInvalidArgument;
}

tresult RunLoop::registerTimer(ITimerHandler* handler, uint64 milliseconds) {
  if (!handler) return kInvalidArgument;
  auto timer = std::make_unique<QTimer>();
  // A request for 0 ms becomes 1, and the upper limit keeps the 64-bit value within an int.
  timer->setInterval(static_cast<int>(std::clamp<uint64>(milliseconds, 1, 1000000)));
  QObject::connect(timer.get(), &QTimer::timeout, [handler] { handler->onTimer(); });
  timer->start();
  timers_.push_back({handler, std::move(timer)});
  return kResultOk;
}

tresult RunLoop::unregisterTimer(ITimerHandler* handler) {
  bool found = false;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->handler != handler) {
      ++it;
      continue;
    }
    it->timer->stop();
    // Ownership is given up before the erase for the same reason as with the notifiers.
    it->timer.release()->deleteLater();
    it = timers_.erase(it);
    found = true;
  }
  return found ? kResultOk : kInvalidArgument;
}

// Switches everything off without calling a handler, since the plug-in's objects may be gone
// already. With nothing registered it does nothing, so CloseEditor, Unload and the destructor can
// each call it.
void RunLoop::Clear() {
  for (Fd& f : fds_) {
    f.notifier->setEnabled(false);
    f.notifier.release()->deleteLater();
  }
  for (Timer& t : timers_) {
    t.timer->stop();
    t.timer.release()->deleteLater();
  }
  fds_.clear();
  timers_.clear();
}

}  // namespace platform::vst::v3host

#include "platform/timer/RealtimeKit.h"

#include <dbus/dbus.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace platform::timer::realtime_kit {

namespace {

constexpr const char* kService = "org.freedesktop.RealtimeKit1";
constexpr const char* kObject = "/org/freedesktop/RealtimeKit1";
constexpr const char* kInterface = "org.freedesktop.RealtimeKit1";
constexpr const char* kDefaultSystemBus = "unix:path=/var/run/dbus/system_bus_socket";
constexpr int kReplyTimeoutMs = 1000;

// One private connection to the system bus, closed when it goes.
class Bus {
 public:
  Bus() {
    const char* env = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    DBusError error;
    dbus_error_init(&error);
    conn_ = dbus_connection_open_private(env && *env ? env : kDefaultSystemBus, &error);
    if (conn_) {
      dbus_connection_set_exit_on_disconnect(conn_, FALSE);
      if (!dbus_bus_register(conn_, &error)) Close();
    }
    dbus_error_free(&error);
  }
  ~Bus() { Close(); }
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  bool Connected() const { return conn_ != nullptr; }

  // The reply to `call` (taken over), or nullptr on an error reply or none in time.
  DBusMessage* Call(DBusMessage* call) {
    if (!call) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        conn_ ? dbus_connection_send_with_reply_and_block(conn_, call, kReplyTimeoutMs, &error)
              : nullptr;
    dbus_error_free(&error);
    dbus_message_unref(call);
    return reply;
  }

  // An integer property of the service's interface (of D-Bus type i or x).
  std::optional<int64_t> Property(const char* name) {
    DBusMessage* call =
        dbus_message_new_method_call(kService, kObject, "org.freedesktop.DBus.Properties", "Get");
    if (!call) return std::nullopt;
    const char* interface = kInterface;
    dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                             DBUS_TYPE_INVALID);
    DBusMessage* reply = Call(call);
    if (!reply) return std::nullopt;
    std::optional<int64_t> value;
    DBusMessageIter it, variant;
    if (dbus_message_iter_init(reply, &it) &&
        dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
      dbus_message_iter_recurse(&it, &variant);
      const int type = dbus_message_iter_get_arg_type(&variant);
      if (type == DBUS_TYPE_INT32) {
        dbus_int32_t v = 0;
        dbus_message_iter_get_basic(&variant, &v);
        value = v;
      } else if (type == DBUS_TYPE_INT64) {
        dbus_int64_t v = 0;
        dbus_message_iter_get_basic(&variant, &v);
        value = v;
      }
    }
    dbus_message_unref(reply);
    return value;
  }

  // Calls `method` (thread id, then a `type` integer); true when the service granted it.
  bool Ask(const char* method, pid_t tid, int type, int32_t value) {
    DBusMessage* call = dbus_message_new_method_call(kService, kObject, kInterface, method);
    if (!call) return false;
    const dbus_uint64_t thread = static_cast<dbus_uint64_t>(tid);
    dbus_message_append_args(call, DBUS_TYPE_UINT64, &thread, type, &value, DBUS_TYPE_INVALID);
    DBusMessage* reply = Call(call);
    if (!reply) return false;
    dbus_message_unref(reply);
    return true;
  }

 private:
  void Close() {
    if (!conn_) return;
    dbus_connection_close(conn_);
    dbus_connection_unref(conn_);
    conn_ = nullptr;
  }

  DBusConnection* conn_ = nullptr;
};

}  // namespace

bool MakeThreadRealtime(pid_t tid, int priority) {
  Bus bus;
  if (!bus.Connected()) return false;
  const auto maxPriority = bus.Property("MaxRealtimePriority");
  const auto maxRtTime = bus.Property("RTTimeUSecMax");
  if (!maxPriority || !maxRtTime || *maxPriority < 1 || *maxRtTime < 1) return false;
  rlimit limit{};
  if (getrlimit(RLIMIT_RTTIME, &limit) != 0) return false;
  const auto most = static_cast<rlim_t>(*maxRtTime);
  limit.rlim_cur = std::min(limit.rlim_cur, most);
  limit.rlim_max = std::min(limit.rlim_max, most);
  if (setrlimit(RLIMIT_RTTIME, &limit) != 0) return false;
  const auto granted = static_cast<int32_t>(std::min<int64_t>(priority, *maxPriority));
  return bus.Ask("MakeThreadRealtime", tid, DBUS_TYPE_UINT32, granted);
}

bool MakeThreadHighPriority(pid_t tid, int nice) {
  Bus bus;
  if (!bus.Connected()) return false;
  const auto minNice = bus.Property("MinNiceLevel");
  if (!minNice) return false;
  const auto asked = static_cast<int32_t>(std::max<int64_t>(nice, *minNice));
  return bus.Ask("MakeThreadHighPriority", tid, DBUS_TYPE_INT32, asked);
}

}  // namespace platform::timer::realtime_kit

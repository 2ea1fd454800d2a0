// A thread's way to real-time priority where SCHED_FIFO is refused: RealtimeKit on the system
// bus, then a raised nice value. The bus is a private dbus-daemon of the test's own, with a
// stand-in RealtimeKit service on a connection of its own.
#include "platform/timer/RealTime.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace {

using platform::timer::RaiseThisThread;
using platform::timer::Scheduling;
namespace seam = platform::timer::real_time_seam;

constexpr int kMaxPriority = 5;  // below the timers' own
constexpr int kMinNice = -5;     // above the nice value asked for
constexpr int64_t kRtTimeMax = 5'000'000;

int Refuse(int) {
  return -1;
}
int Grant(int) {
  return 0;
}
std::atomic<pid_t> niceTid{0};
int RefuseNice(pid_t, int) {
  return -1;
}
int GrantNice(pid_t tid, int) {
  niceTid = tid;
  return 0;
}

// A dbus-daemon of the test's own, ended with the test.
class PrivateBus {
 public:
  PrivateBus() {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                    const_cast<char*>("--print-address"), const_cast<char*>("--nofork"), nullptr};
    if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char c;
    while (pid_ && read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
    close(out[0]);
  }
  ~PrivateBus() {
    if (!pid_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Address() const { return address_; }

 private:
  pid_t pid_ = 0;
  std::string address_;
};

// Answers as RealtimeKit does, on a thread of its own, and keeps what it was asked.
class StandInRealtimeKit {
 public:
  explicit StandInRealtimeKit(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    conn_ = dbus_connection_open_private(address.c_str(), &error);
    if (conn_ && dbus_bus_register(conn_, &error) &&
        dbus_bus_request_name(conn_, "org.freedesktop.RealtimeKit1", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
      serving_ = true;
    dbus_error_free(&error);
    if (serving_) thread_ = std::thread([this] { Serve(); });
  }
  ~StandInRealtimeKit() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  bool Serving() const { return serving_; }

  std::atomic<bool> refuseRealtime{false};
  std::atomic<bool> refuseHighPriority{false};
  struct Asked {
    uint64_t thread = 0;
    int64_t value = 0;
  };
  std::optional<Asked> Realtime() {
    std::lock_guard lock(mutex_);
    return realtime_;
  }
  std::optional<Asked> HighPriority() {
    std::lock_guard lock(mutex_);
    return highPriority_;
  }

 private:
  void Serve() {
    while (!stop_) {
      dbus_connection_read_write(conn_, 10);
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        Answer(m);
        dbus_message_unref(m);
      }
    }
  }

  void Answer(DBusMessage* m) {
    if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    DBusMessage* reply = nullptr;
    if (dbus_message_is_method_call(m, "org.freedesktop.DBus.Properties", "Get")) {
      const char* interface = nullptr;
      const char* name = nullptr;
      dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                            DBUS_TYPE_INVALID);
      reply = Property(m, name ? name : "");
    } else if (dbus_message_is_method_call(m, "org.freedesktop.RealtimeKit1",
                                           "MakeThreadRealtime")) {
      dbus_uint64_t thread = 0;
      dbus_uint32_t priority = 0;
      if (dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT64, &thread, DBUS_TYPE_UINT32, &priority,
                                DBUS_TYPE_INVALID)) {
        std::lock_guard lock(mutex_);
        realtime_ = Asked{thread, priority};
      }
      reply = refuseRealtime ? Refusal(m) : dbus_message_new_method_return(m);
    } else if (dbus_message_is_method_call(m, "org.freedesktop.RealtimeKit1",
                                           "MakeThreadHighPriority")) {
      dbus_uint64_t thread = 0;
      dbus_int32_t nice = 0;
      if (dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT64, &thread, DBUS_TYPE_INT32, &nice,
                                DBUS_TYPE_INVALID)) {
        std::lock_guard lock(mutex_);
        highPriority_ = Asked{thread, nice};
      }
      reply = refuseHighPriority ? Refusal(m) : dbus_message_new_method_return(m);
    } else {
      reply = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "no such method");
    }
    dbus_connection_send(conn_, reply, nullptr);
    dbus_connection_flush(conn_);
    dbus_message_unref(reply);
  }

  static DBusMessage* Refusal(DBusMessage* m) {
    return dbus_message_new_error(m, DBUS_ERROR_ACCESS_DENIED, "not for this user");
  }

  static DBusMessage* Property(DBusMessage* m, const std::string& name) {
    DBusMessage* reply = dbus_message_new_method_return(m);
    DBusMessageIter it, variant;
    dbus_message_iter_init_append(reply, &it);
    if (name == "RTTimeUSecMax") {
      const dbus_int64_t v = kRtTimeMax;
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "x", &variant);
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_INT64, &v);
    } else {
      const dbus_int32_t v = name == "MaxRealtimePriority" ? kMaxPriority : kMinNice;
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "i", &variant);
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_INT32, &v);
    }
    dbus_message_iter_close_container(&it, &variant);
    return reply;
  }

  DBusConnection* conn_ = nullptr;
  bool serving_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::optional<Asked> realtime_, highPriority_;
};

// What a thread of its own got, and its kernel thread id.
struct Raised {
  Scheduling got;
  pid_t tid;
};
Raised RaiseOnAThread(int priority) {
  Raised r{};
  std::thread([&] {
    r.tid = gettid();
    r.got = RaiseThisThread(priority);
  }).join();
  return r;
}

// SCHED_FIFO refused, as for a normal user, whoever runs the test; the process's limits and the
// system bus's address put back after it.
class RealTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    getrlimit(RLIMIT_RTTIME, &rtTime_);
    if (const char* a = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) oldAddress_ = a;
    seam::SetFifoForTests(Refuse);
    seam::SetNiceForTests(RefuseNice);
  }
  void TearDown() override {
    seam::SetFifoForTests(nullptr);
    seam::SetNiceForTests(nullptr);
    setrlimit(RLIMIT_RTTIME, &rtTime_);
    if (oldAddress_)
      setenv("DBUS_SYSTEM_BUS_ADDRESS", oldAddress_->c_str(), 1);
    else
      unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }
  // Points the system bus at `bus` before any thread of the test asks for it.
  static void UseBus(const std::string& address) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
  }

  rlimit rtTime_{};
  std::optional<std::string> oldAddress_;
};

TEST_F(RealTimeTest, RealtimeKitGetsTheThreadAndTheClampedPriorityUnderItsTimeLimit) {
  PrivateBus bus;
  ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
  UseBus(bus.Address());
  StandInRealtimeKit kit(bus.Address());
  ASSERT_TRUE(kit.Serving());

  const Raised r = RaiseOnAThread(platform::timer::kTimerPriority);
  EXPECT_EQ(r.got, Scheduling::RealTimeByRealtimeKit);
  const auto asked = kit.Realtime();
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->thread, static_cast<uint64_t>(r.tid));
  EXPECT_EQ(asked->value, kMaxPriority);
  EXPECT_FALSE(kit.HighPriority());
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &limit), 0);
  EXPECT_LE(limit.rlim_cur, static_cast<rlim_t>(kRtTimeMax));
  EXPECT_LE(limit.rlim_max, static_cast<rlim_t>(kRtTimeMax));
  EXPECT_GT(limit.rlim_cur, 0u);
}

TEST_F(RealTimeTest, RefusedRealTimeFallsBackToARaisedNiceValue) {
  PrivateBus bus;
  ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
  UseBus(bus.Address());
  StandInRealtimeKit kit(bus.Address());
  ASSERT_TRUE(kit.Serving());
  kit.refuseRealtime = true;

  // RealtimeKit raises the nice value, no lower than its own least.
  Raised r = RaiseOnAThread(platform::timer::kRenderPriority);
  EXPECT_EQ(r.got, Scheduling::RaisedNice);
  ASSERT_TRUE(kit.Realtime());
  const auto asked = kit.HighPriority();
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->thread, static_cast<uint64_t>(r.tid));
  EXPECT_EQ(asked->value, kMinNice);

  // Refused that too: the thread's own setpriority, where the limits allow it, else nothing.
  kit.refuseHighPriority = true;
  EXPECT_EQ(RaiseOnAThread(platform::timer::kRenderPriority).got, Scheduling::Normal);
  seam::SetNiceForTests(GrantNice);
  r = RaiseOnAThread(platform::timer::kRenderPriority);
  EXPECT_EQ(r.got, Scheduling::RaisedNice);
  EXPECT_EQ(niceTid.load(), r.tid);
}

TEST_F(RealTimeTest, WithoutASystemBusTheThreadGoesOnAsItMay) {
  UseBus("unix:path=/nonexistent/zt-no-bus");
  EXPECT_EQ(RaiseOnAThread(platform::timer::kTimerPriority).got, Scheduling::Normal);
  seam::SetNiceForTests(GrantNice);
  const Raised r = RaiseOnAThread(platform::timer::kTimerPriority);
  EXPECT_EQ(r.got, Scheduling::RaisedNice);
  EXPECT_EQ(niceTid.load(), r.tid);
}

TEST_F(RealTimeTest, GrantedFifoAsksNobody) {
  PrivateBus bus;
  ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
  UseBus(bus.Address());
  StandInRealtimeKit kit(bus.Address());
  ASSERT_TRUE(kit.Serving());
  seam::SetFifoForTests(Grant);
  EXPECT_EQ(RaiseOnAThread(platform::timer::kTimerPriority).got, Scheduling::RealTime);
  EXPECT_FALSE(kit.Realtime());
  EXPECT_FALSE(kit.HighPriority());
}

}  // namespace

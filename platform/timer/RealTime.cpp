#include "platform/timer/RealTime.h"

#include "platform/timer/RealtimeKit.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>

namespace platform::timer {

namespace {

int SystemSetFifo(int priority) {
  sched_param param{};
  param.sched_priority = priority;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

int SystemSetNice(pid_t tid, int nice) {
  return setpriority(PRIO_PROCESS, tid, nice);
}

std::atomic<real_time_seam::SetFifoFunction> setFifo{SystemSetFifo};
std::atomic<real_time_seam::SetNiceFunction> setNice{SystemSetNice};

}  // namespace

const char* SchedulingName(Scheduling scheduling) {
  switch (scheduling) {
    case Scheduling::RealTime:
      return "real-time";
    case Scheduling::RealTimeByRealtimeKit:
      return "real-time by RealtimeKit";
    case Scheduling::RaisedNice:
      return "raised nice";
    case Scheduling::Normal:
      break;
  }
  return "normal";
}

Scheduling RaiseThisThread(int priority) {
  if (setFifo.load()(priority) == 0) return Scheduling::RealTime;
  const pid_t tid = gettid();
  if (realtime_kit::MakeThreadRealtime(tid, priority)) return Scheduling::RealTimeByRealtimeKit;
  if (realtime_kit::MakeThreadHighPriority(tid, kRaisedNice)) return Scheduling::RaisedNice;
  if (setNice.load()(tid, kRaisedNice) == 0) return Scheduling::RaisedNice;
  return Scheduling::Normal;
}

namespace real_time_seam {
SetFifoFunction SetFifoForTests(SetFifoFunction f) {
  return setFifo.exchange(f ? f : SystemSetFifo);
}
SetNiceFunction SetNiceForTests(SetNiceFunction f) {
  return setNice.exchange(f ? f : SystemSetNice);
}
}  // namespace real_time_seam

}  // namespace platform::timer

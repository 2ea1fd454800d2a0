#pragma once
// Real-time scheduling for the program's time-critical threads: the timer threads and the audio
// renderer. A thread asks for SCHED_FIFO at a priority of its own; where the system refuses it,
// the thread asks RealtimeKit on the system bus (as a desktop session allows it), and where that
// is refused too, it goes on at normal priority with a raised nice value if it may, else plainly.
//
// Threads: each call acts on the calling thread, and blocks it for at most about a second per
// question to the system bus (none is asked where SCHED_FIFO is granted).
#include <sched.h>
#include <sys/types.h>

namespace platform::timer {

// Above every normal thread and below the audio servers' own threads: the timers, then the
// audio renderer one step below them.
inline constexpr int kTimerPriority = 8;
inline constexpr int kRenderPriority = 7;
// The nice value a thread asks for where it gets no real-time priority.
inline constexpr int kRaisedNice = -10;

enum class Scheduling {
  RealTime,               // SCHED_FIFO, set by the thread itself
  RealTimeByRealtimeKit,  // SCHED_FIFO (or SCHED_RR), granted by RealtimeKit
  RaisedNice,             // normal scheduling with a nice value below 0
  Normal,
};

// A short name for reports: "real-time", "real-time by RealtimeKit", "raised nice", "normal".
const char* SchedulingName(Scheduling scheduling);

// Asks for SCHED_FIFO at `priority` for the calling thread, then the fallbacks above; what it
// got.
Scheduling RaiseThisThread(int priority);

namespace real_time_seam {
// Tests put refusing calls in place of the thread's own requests, as a normal user's limits
// would refuse them; each setter returns the one it replaced, nullptr puts the system's back.
// Both return 0 on success, as the system calls do.
using SetFifoFunction = int (*)(int priority);
using SetNiceFunction = int (*)(pid_t tid, int nice);
SetFifoFunction SetFifoForTests(SetFifoFunction setFifo);
SetNiceFunction SetNiceForTests(SetNiceFunction setNice);
}  // namespace real_time_seam

}  // namespace platform::timer

#pragma once
// RealtimeKit's two requests on the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the usual
// socket), each on a private connection of its own and answered within about a second, so a
// thread without an event loop can ask for itself. A missing bus or service is a refusal.
#include <sys/types.h>

namespace platform::timer::realtime_kit {

// SCHED_FIFO for thread `tid` at `priority`, lowered to the service's highest. The service
// demands a CPU-time limit on real-time threads: RLIMIT_RTTIME is lowered to its maximum first.
bool MakeThreadRealtime(pid_t tid, int priority);
// A raised nice value for thread `tid`, no lower than the service allows.
bool MakeThreadHighPriority(pid_t tid, int nice);

}  // namespace platform::timer::realtime_kit

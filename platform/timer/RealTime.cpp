#include "platform/timer/RealTime.h"

#include <pthread.h>
#include <sched.h>

namespace platform::timer {

Scheduling RaiseThisThread(int priority) {
  sched_param param{};
  param.sched_priority = priority;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0 ? Scheduling::RealTime
                                                                        : Scheduling::Normal;
}

}  // namespace platform::timer

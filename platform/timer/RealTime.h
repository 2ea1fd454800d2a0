#pragma once
// Real-time scheduling for the program's time-critical threads: the timer threads and the audio
// renderer. A thread asks for SCHED_FIFO at a priority of its own; where the system refuses it,
// the thread goes on at normal priority.
//
// Threads: each call acts on the calling thread.
namespace platform::timer {

// Above every normal thread and below the audio servers' own threads: the timers, then the
// audio renderer one step below them.
inline constexpr int kTimerPriority = 8;
inline constexpr int kRenderPriority = 7;

enum class Scheduling { RealTime, Normal };

// Asks for SCHED_FIFO at `priority` for the calling thread; what it got.
Scheduling RaiseThisThread(int priority);

}  // namespace platform::timer

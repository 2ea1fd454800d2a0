// The playback thread, its queue and timer, its priority, and the reports to the player.
#include <pthread.h>
#include <sched.h>

#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <system_error>

#include "common/WaveTimer.h"
#include "viewer/player/MidiDriver.h"

namespace clefwarden::player {

namespace {

// The timer threads run at 8: the thread they wake runs at the same level or just below.
constexpr int kTimeCriticalPriority = 8;
constexpr int kHighestPriority = 7;

}  // namespace

// A synchronous report: answered on the window's thread, or abandoned by a stop request.
struct TMidiDriver::TSyncCall {
  std::mutex Mutex;
  std::condition_variable Done;
  bool Answered = false;
  bool Abandoned = false;
  int32_t Answer = 0;
};

TMidiDriver::~TMidiDriver() {
  StopPlaybackThread();
}

// ---- Reports ----

void TMidiDriver::Post(std::function<void(TMidiPlayerWindow&)> Call) {
  TMidiPlayerWindow* window = FPlayerHandle;
  if (!window) return;
  QMetaObject::invokeMethod(
      window, [window, Call = std::move(Call)] { Call(*window); }, Qt::QueuedConnection);
}

bool TMidiDriver::Report(TLock* Lock, std::function<void(TMidiPlayerWindow&)> Call) {
  if (!FStepMode) {
    Post(std::move(Call));
    return true;
  }
  const uint64_t generation = fGeneration;
  const std::optional<int32_t> answer =
      SendSync(Lock, [Call = std::move(Call)](TMidiPlayerWindow& w) {
        Call(w);
        return int32_t{0};
      });
  return answer.has_value() && generation == fGeneration;
}

std::optional<int32_t> TMidiDriver::SendSync(TLock* Lock,
                                             std::function<int32_t(TMidiPlayerWindow&)> Call) {
  TMidiPlayerWindow* window = FPlayerHandle;
  if (!window) return 0;
  if (window->thread() == QThread::currentThread()) {
    // Already on the window's thread (the device messages): answer at once, unlocked, so
    // that the handler may call the engine.
    if (Lock) Lock->unlock();
    int32_t answer = 0;
    try {
      answer = Call(*window);
    } catch (...) {
      if (Lock) Lock->lock();
      throw;
    }
    if (Lock) Lock->lock();
    return answer;
  }

  auto call = std::make_shared<TSyncCall>();
  {
    std::lock_guard queue(fQueueLock);
    if (fCloseRequested) return std::nullopt;
    fPendingSync = call;
  }
  if (Lock) Lock->unlock();
  QMetaObject::invokeMethod(
      window,
      [window, call, Call = std::move(Call)] {
        {
          std::lock_guard lock(call->Mutex);
          if (call->Abandoned) return;
        }
        int32_t answer = 0;
        // The answer is given also when the handler throws; the exception then goes on to
        // the application, which shows it.
        struct Answering {
          TSyncCall& Sync;
          int32_t& Answer;
          ~Answering() {
            std::lock_guard lock(Sync.Mutex);
            Sync.Answer = Answer;
            Sync.Answered = true;
            Sync.Done.notify_all();
          }
        } answering{*call, answer};
        answer = Call(*window);
      },
      Qt::QueuedConnection);
  std::optional<int32_t> result;
  {
    std::unique_lock lock(call->Mutex);
    call->Done.wait(lock, [&] { return call->Answered || call->Abandoned; });
    if (call->Answered && !call->Abandoned) result = call->Answer;
  }
  {
    std::lock_guard queue(fQueueLock);
    if (fPendingSync == call) fPendingSync.reset();
  }
  if (Lock) Lock->lock();
  return result;
}

// ---- Thread ----

bool TMidiDriver::StartPlaybackThread(TPriority Priority) {
  bool running = false;
  {
    std::lock_guard queue(fQueueLock);
    running = fThread.joinable() && fThreadAlive && !fCloseRequested;
    if (running) {
      fPendingPriority = Priority;
      fQueueWake.notify_all();
    }
  }
  if (running) {
    SetSuspend(false);
    return true;
  }
  JoinThread();  // one told to close, or one that ended on its own
  {
    std::lock_guard queue(fQueueLock);
    fCloseRequested = false;
    fPendingTicks = 0;
    fPendingPriority.reset();
  }
  SetSuspend(false);
  fThreadAlive = true;
  try {
    fThread = std::thread(&TMidiDriver::PlaybackThreadProc, this, Priority);
  } catch (const std::system_error&) {
    fThreadAlive = false;
    return false;
  }
  return true;
}

void TMidiDriver::StopPlaybackThread() {
  {
    std::lock_guard queue(fQueueLock);
    fCloseRequested = true;
    if (fPendingSync) {
      std::lock_guard lock(fPendingSync->Mutex);
      fPendingSync->Abandoned = true;
      fPendingSync->Done.notify_all();
    }
    fQueueWake.notify_all();
  }
  JoinThread();
}

void TMidiDriver::JoinThread() {
  // The thread cannot wait for itself; it is joined by the next start or the destructor.
  if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id()) fThread.join();
}

void TMidiDriver::PostTick() {
  std::lock_guard queue(fQueueLock);
  ++fPendingTicks;
  fQueueWake.notify_one();
}

void TMidiDriver::ApplyPriority(TPriority Priority) {
  sched_param param{};
  int policy = SCHED_OTHER;
  if (Priority == TIME_CRITICAL || Priority == HIGHEST) {
    policy = SCHED_FIFO;
    param.sched_priority = Priority == TIME_CRITICAL ? kTimeCriticalPriority : kHighestPriority;
  }
  if (pthread_setschedparam(pthread_self(), policy, &param) != 0 && policy != SCHED_OTHER) {
    // The system refuses real-time scheduling to this process: normal priority.
    param.sched_priority = 0;
    policy = SCHED_OTHER;
    pthread_setschedparam(pthread_self(), policy, &param);
  }
  fRealTime = policy != SCHED_OTHER;
}

void TMidiDriver::PlaybackThreadProc(TPriority Priority) {
  pthread_setname_np(pthread_self(), "zt-playback");
  ApplyPriority(Priority);
  try {
    TMultimediaTimer timer;
    const auto period = static_cast<uint16_t>(std::min<uint32_t>(FTimerPeriod, 0xFFFF));
    timer.SetInterval(period);
    timer.SetResolution(period);
    timer.OnTimer = [this](QObject*) { PostTick(); };
    timer.SetEnabled(true);
    if (timer.TimerID() == 0) {
      Post([](TMidiPlayerWindow& w) { w.TimerFailed(); });
      fThreadAlive = false;
      return;
    }

    std::unique_lock queue(fQueueLock);
    const auto woken = [&] { return fCloseRequested || fPendingTicks > 0 || fPendingPriority; };
    for (;;) {
      // Besides the timer's ticks, the thread wakes when the next event falls due, so that an
      // event between two ticks leaves at its time rather than at the next tick. Only while
      // the engine's clock reads the monotonic clock's milliseconds (a test's clock of its own
      // is driven by the test's ticks alone).
      const int64_t due = fNextDueMs.load();
      const auto dueAt = std::chrono::steady_clock::time_point(std::chrono::milliseconds(due));
      const auto now = std::chrono::steady_clock::now();
      const int64_t nowMs =
          std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
      bool ticked = true;
      if (due > 0 && std::abs(Now() - nowMs) <= 1000) {
        // A due time that passed while the thread was held up (a loaded machine) is taken
        // almost at once, not at the next tick; the millisecond keeps a pass that sends
        // nothing from running again and again.
        const auto soonest = now + std::chrono::milliseconds(1);
        ticked = fQueueWake.wait_until(queue, std::max(dueAt, soonest), woken);
      } else {
        fQueueWake.wait(queue, woken);
      }
      if (fCloseRequested) break;
      if (fPendingPriority) {
        const TPriority priority = *fPendingPriority;
        fPendingPriority.reset();
        queue.unlock();
        ApplyPriority(priority);
        queue.lock();
        continue;
      }
      if (ticked)
        --fPendingTicks;
      else
        fNextDueMs = 0;  // this wake-up's pass sets the next one
      queue.unlock();
      if (!fSuspend) RunPassOnThread();
      queue.lock();
    }
    queue.unlock();
    timer.SetEnabled(false);
  } catch (...) {
    // Nothing here throws but a failing system call; the thread just ends.
  }
  fThreadAlive = false;
}

void TMidiDriver::RunPassOnThread() {
  QString error;
  try {
    DoOnMidiTimer();
    return;
  } catch (const EMidiOutputError& e) {
    error = e.Text();
  } catch (const std::exception& e) {
    error = QString::fromLocal8Bit(e.what());
  } catch (...) {
    error = QStringLiteral("Unknown error during playback.");
  }
  // Dispatch stops with the failed device; the player stops and shows the text.
  {
    std::lock_guard lock(fLock);
    fSuspend = true;
  }
  Post([error](TMidiPlayerWindow& w) { w.OutputFailed(error); });
}

}  // namespace clefwarden::player

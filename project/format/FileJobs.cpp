#include "project/format/FileJobs.h"

#include <pthread.h>

#include "platform/core/Processes.h"

namespace project {

namespace {
constexpr int kFilesNice = 5;
}  // namespace

FileJobs::FileJobs() : worker_([this] { Run(); }) {}

FileJobs::~FileJobs() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void FileJobs::Post(std::function<void()> job) {
  {
    std::lock_guard lock(m_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void FileJobs::WaitIdle() {
  std::unique_lock lock(m_);
  idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

int FileJobs::Pending() const {
  std::lock_guard lock(m_);
  return static_cast<int>(jobs_.size()) + running_;
}

void FileJobs::Run() {
  pthread_setname_np(pthread_self(), "zt-files");
  // A save goes on beside a playing song: the window that starts it and the step clock go first.
  platform::LowerThreadPriority(kFilesNice);
  std::unique_lock lock(m_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to write
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = 1;
    lock.unlock();
    // A job reports its own failures; nothing may end the thread.
    try {
      job();
    } catch (...) {
    }
    lock.lock();
    running_ = 0;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace project

#pragma once
// A thread of its own for file work, so that saving never holds up the GUI thread while a song
// plays. Jobs run one after the other in the order they were posted; a job hands its result
// back to the GUI thread itself (a queued call).
//
// Threads: Post, WaitIdle and Pending may be called from any thread but the worker's own; the
// destructor runs every job still waiting before it returns.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace project {

class FileJobs {
 public:
  FileJobs();
  ~FileJobs();
  FileJobs(const FileJobs&) = delete;
  FileJobs& operator=(const FileJobs&) = delete;

  void Post(std::function<void()> job);
  // Returns once every job posted before the call has run.
  void WaitIdle();
  // Jobs posted and not yet finished.
  int Pending() const;

 private:
  void Run();

  mutable std::mutex m_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  int running_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace project

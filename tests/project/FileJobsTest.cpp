// The file thread: jobs run away from the caller's thread, one after the other, and none is lost.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "project/format/FileJobs.h"

namespace {

TEST(FileJobs, JobsRunInTheirOrderOnAThreadOfTheirOwn) {
  project::FileJobs jobs;
  std::mutex m;
  std::vector<int> order;
  std::atomic<bool> onCaller{false};
  const auto caller = std::this_thread::get_id();
  for (int i = 0; i < 50; ++i)
    jobs.Post([&, i] {
      if (std::this_thread::get_id() == caller) onCaller = true;
      std::lock_guard lock(m);
      order.push_back(i);
    });
  jobs.WaitIdle();
  EXPECT_EQ(jobs.Pending(), 0);
  EXPECT_FALSE(onCaller);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

// A save beside a playing song gives way to the window and the step clock.
TEST(FileJobs, JobsRunBelowTheCallersPriority) {
  project::FileJobs jobs;
  int niceOfJobs = 0;
  jobs.Post([&] { niceOfJobs = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); });
  jobs.WaitIdle();
  const int caller = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  EXPECT_TRUE(niceOfJobs > caller || caller == 19) << niceOfJobs << " against " << caller;
}

TEST(FileJobs, AFailingJobEndsNothingAndTheEndRunsWhatIsLeft) {
  std::atomic<int> done{0};
  {
    project::FileJobs jobs;
    jobs.Post([] { throw std::runtime_error("disk gone"); });
    for (int i = 0; i < 20; ++i)
      jobs.Post([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++done;
      });
  }
  EXPECT_EQ(done, 20);
}

}  // namespace

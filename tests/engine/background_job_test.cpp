// A background job's work is done once the job is gone, with threads or without (the web build
// runs it on the main thread): an owner that drops a job to take its result finds it there.
#include "engine/background_job.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(BackgroundJobTest, DroppingAJobUnpolledLeavesItsWorkDone) {
  std::atomic<int> runs{0};
  {
    eng::BackgroundJob job([&runs] { runs++; });
  }
  EXPECT_EQ(runs.load(), 1);
}

TEST(BackgroundJobTest, APolledJobRunsItsWorkOnce) {
  std::atomic<int> runs{0};
  {
    eng::BackgroundJob job([&runs] { runs++; });
    job.Wait();
    EXPECT_TRUE(job.done());
  }
  EXPECT_EQ(runs.load(), 1);
}

}  // namespace

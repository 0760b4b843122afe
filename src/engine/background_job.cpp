#include "engine/background_job.h"

#include <utility>

namespace eng {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)

BackgroundJob::BackgroundJob(std::function<void()> work) : work_(std::move(work)) {
  thread_ = std::thread([this] {
    work_();
    done_.store(true, std::memory_order_release);
  });
}

BackgroundJob::~BackgroundJob() {
  if (thread_.joinable()) thread_.join();
}

bool BackgroundJob::done() {
  return done_.load(std::memory_order_acquire);
}

void BackgroundJob::Wait() {
  if (thread_.joinable()) thread_.join();
}

#else

BackgroundJob::BackgroundJob(std::function<void()> work) : work_(std::move(work)) {}

// As with a thread, destroying the job leaves its work done: an owner that drops the job to
// take its result (a level read ahead, then built) finds it there.
BackgroundJob::~BackgroundJob() {
  done();
}

bool BackgroundJob::done() {
  if (!done_.load()) {
    work_();
    done_.store(true);
  }
  return true;
}

void BackgroundJob::Wait() {
  done();
}

#endif

}  // namespace eng

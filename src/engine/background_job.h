// BackgroundJob: one piece of work (reading and decoding files) run off the main thread.
//
//   eng::BackgroundJob job([&] { ReadEverything(); });   // starts at once on its own thread
//   if (job.done()) UseWhatItRead();                     // polled once a frame by the main thread
//
// The work must not touch the world, the mixer or anything else of the main thread; it hands
// its results over through what it captured, which the main thread reads only once done() has
// answered true (done() is the hand-over point: an acquire of the worker's last write).
// Destroying the job waits for the work to end.
//
// In a web build without threads the work runs on the main thread at the first done() poll,
// so a start-up screen still draws its first frame before the loading begins.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace eng {

class BackgroundJob {
 public:
  explicit BackgroundJob(std::function<void()> work);
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  bool done();
  // Blocks until the work has ended.
  void Wait();

 private:
  std::function<void()> work_;
  std::atomic<bool> done_{false};
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  std::thread thread_;
#endif
};

}  // namespace eng

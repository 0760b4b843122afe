// One worker thread that runs posted tasks in order: where the local stand-ins of outside
// services do what the real ones do off the main thread (the analytics check, push events).
//
//   services::WorkerThread worker("push");
//   worker.Post([] { ... });     // runs on the worker, later
//   worker.Flush();              // waits until every task posted so far has run
//
// Where the build has no threads (a web build without pthreads) a posted task runs at once on
// the caller's thread instead. The destructor runs what is still queued, then joins.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace services {

class WorkerThread {
 public:
  explicit WorkerThread(std::string name);
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void Post(std::function<void()> task);
  void Flush();
  // Whether the calling thread is this worker.
  bool IsCurrent() const;

 private:
  void Run();

  std::string name_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace services

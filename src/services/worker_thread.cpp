/*
 * Runs posted closures one at a time on a single thread, handing them over through a deque that
 * one mutex guards. Post appends and wakes Run, Run takes from the front, and Flush sleeps until
 * Run reports an empty queue with nothing in progress. Without threads, Post simply calls the
 * closure.
 */
#include "services/worker_thread.h"

#include <utility>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define CREASELY_NO_THREADS 1
#endif

namespace services {

WorkerThread::WorkerThread(std::string name) : name_(std::move(name)) {
#ifndef CREASELY_NO_THREADS
  thread_ = std::thread([this] { Run(); });
#endif
}

WorkerThread::~WorkerThread() {
#ifndef CREASELY_NO_THREADS
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
#endif
}

void WorkerThread::Post(std::function<void()> task) {
#ifdef CREASELY_NO_THREADS
  task();
#else
  {
    std::lock_guard<std::mutex> hold(lock_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
#endif
}

void WorkerThread::Flush() {
#ifndef CREASELY_NO_THREADS
  std::unique_lock<std::mutex> hold(lock_);
  idle_.wait(hold, [this] { return tasks_.empty() && !busy_; });
#endif
}

bool WorkerThread::IsCurrent() const {
#ifdef CREASELY_NO_THREADS
  return false;
#else
  return std::this_thread::get_id() == thread_.get_id();
#endif
}

void WorkerThread::Run() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) {
      // Checked only once the queue is empty, so tasks posted before the stop still run.
      if (stopping_) return;
      continue;
    }
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    // Released while the task runs, so a task can call Post without deadlock; busy_ keeps Flush
    // waiting meanwhile.
    hold.unlock();
    task();
    hold.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace services

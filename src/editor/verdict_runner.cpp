/*
 * Runs a sheet check one Step at a time, either inside Collect on the caller's thread or on a
 * worker. With the worker, Start and Collect exchange checks with Work through two slots under one
 * mutex, which is released during each Step so that the frame thread does not wait for one. The
 * counter _started tells Work whether its check is still the newest.
 */
#include "editor/verdict_runner.h"

namespace editor {
namespace {

// A frame's share of the check on a build without threads: most of a 60 Hz frame is left to
// the game.
constexpr std::chrono::microseconds kSteppedBudget{6000};

}  // namespace

std::unique_ptr<SheetCheck> SteppedVerdictRunner::Collect() {
  if (!_check) return nullptr;
  const auto start = std::chrono::steady_clock::now();
  while (_check->Step()) {
    if (std::chrono::steady_clock::now() - start >= _budget) return nullptr;
  }
  // The move leaves _check null, so a finished check is handed out once.
  return std::move(_check);
}

ThreadedVerdictRunner::ThreadedVerdictRunner() : _worker([this] { Work(); }) {}

ThreadedVerdictRunner::~ThreadedVerdictRunner() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
    ++_started;  // the check in hand is given up at its next step
  }
  _wake.notify_all();
  _worker.join();
}

void ThreadedVerdictRunner::Start(std::unique_ptr<SheetCheck> check) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _waiting = std::move(check);
    ++_started;
  }
  _wake.notify_all();
}

std::unique_ptr<SheetCheck> ThreadedVerdictRunner::Collect() {
  std::lock_guard<std::mutex> lock(_mutex);
  return std::move(_finished);
}

void ThreadedVerdictRunner::Work() {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stopping || _waiting; });
    if (_stopping) return;
    std::unique_ptr<SheetCheck> check = std::move(_waiting);
    const uint64_t mine = _started;
    bool replaced = false;
    lock.unlock();
    while (check->Step()) {
      lock.lock();
      replaced = _started != mine;
      lock.unlock();
      if (replaced) break;
    }
    lock.lock();
    // The step that ends the loop is not followed by the test inside it, so a Start during that
    // step shows only here: with mine 3 and _started 4 the result is dropped.
    if (!replaced && _started == mine) _finished = std::move(check);
  }
}

std::unique_ptr<VerdictRunner> MakeVerdictRunner() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return std::make_unique<SteppedVerdictRunner>(kSteppedBudget);
#else
  return std::make_unique<ThreadedVerdictRunner>();
#endif
}

}  // namespace editor

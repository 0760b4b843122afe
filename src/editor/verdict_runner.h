// Where the editor's sheet checks run, so that no frame waits for one. The editor starts a
// check after each edit and collects the finished one once a frame; a check started replaces
// the one before it, which is then dropped unfinished. What comes back may still belong to an
// earlier state of the sheet (it finished just as the next edit was made): the editor compares
// its revision and drops it if so.
//
//   ThreadedVerdictRunner: one worker thread runs the checks; a later frame collects the
//     result. Between two steps the worker gives up a check that has been replaced.
//   SteppedVerdictRunner: for a build without threads. Each frame's Collect runs steps of the
//     current check on the frame thread until `budget` has passed (at least one step a frame;
//     with a zero budget exactly one, so a headless run is the same frame by frame).
//
// MakeVerdictRunner picks the worker where the build has threads, else the steps.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "editor/sheet_check.h"

namespace editor {

class VerdictRunner {
 public:
  virtual ~VerdictRunner() = default;
  virtual void Start(std::unique_ptr<SheetCheck> check) = 0;
  // Once a frame: a check finished since the last call, or null.
  virtual std::unique_ptr<SheetCheck> Collect() = 0;
};

class SteppedVerdictRunner final : public VerdictRunner {
 public:
  explicit SteppedVerdictRunner(std::chrono::microseconds budget) : _budget(budget) {}
  void Start(std::unique_ptr<SheetCheck> check) override { _check = std::move(check); }
  std::unique_ptr<SheetCheck> Collect() override;

 private:
  std::chrono::microseconds _budget;
  std::unique_ptr<SheetCheck> _check;
};

class ThreadedVerdictRunner final : public VerdictRunner {
 public:
  ThreadedVerdictRunner();
  ~ThreadedVerdictRunner() override;
  ThreadedVerdictRunner(const ThreadedVerdictRunner&) = delete;
  ThreadedVerdictRunner& operator=(const ThreadedVerdictRunner&) = delete;

  void Start(std::unique_ptr<SheetCheck> check) override;
  std::unique_ptr<SheetCheck> Collect() override;

 private:
  void Work();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::unique_ptr<SheetCheck> _waiting;   // started, not yet taken by the worker
  std::unique_ptr<SheetCheck> _finished;  // done, not yet collected
  uint64_t _started = 0;                  // checks started so far: the worker's stale test
  bool _stopping = false;
  std::thread _worker;  // last: it starts once the rest is made
};

std::unique_ptr<VerdictRunner> MakeVerdictRunner();

}  // namespace editor

#include "engine/routine_scheduler.h"

#include <algorithm>
#include <limits>

namespace eng {
namespace {
// Game time is summed from frame steps; a due time reached within this margin counts as reached.
constexpr double kTimeEpsilon = 1e-6;

// A routine runs only inside its scheduler's Start, frame steps or resumes of waiters, each of
// which names itself the running scheduler for its duration.
thread_local RoutineScheduler* tRunning = nullptr;
}  // namespace

RoutineScheduler* RoutineScheduler::Running() {
  return tRunning;
}

class RoutineScheduler::RunningScope {
 public:
  explicit RunningScope(RoutineScheduler* scheduler) : before_(std::exchange(tRunning, scheduler)) {}
  ~RunningScope() { tRunning = before_; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  RoutineScheduler* before_;
};

// --- awaiters -----------------------------------------------------------------------------

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (RoutineScheduler* scheduler = RoutineScheduler::Running())
    scheduler->OnFinished(scheduler->IdOf(h.promise()));
}

template <>
void Routine::WaitAwaiter<WaitForSeconds>::await_suspend(Handle h) noexcept {
  h.promise().wait = RoutineWait::Seconds;
  if (RoutineScheduler* scheduler = RoutineScheduler::Running())
    scheduler->WaitSeconds(h.promise().slot, wait.seconds);
}

template <>
void Routine::WaitAwaiter<WaitForEndOfFrame>::await_suspend(Handle h) noexcept {
  if (RoutineScheduler* scheduler = RoutineScheduler::Running())
    scheduler->WaitEndOfFrame(scheduler->IdOf(h.promise()));
}

bool Routine::RoutineAwaiter::await_ready() noexcept {
  RoutineScheduler* scheduler = RoutineScheduler::Running();
  return !scheduler || !scheduler->IsRunning(target);
}
void Routine::RoutineAwaiter::await_suspend(Handle h) noexcept {
  RoutineScheduler* scheduler = RoutineScheduler::Running();
  scheduler->WaitRoutine(scheduler->IdOf(h.promise()), target);
}

// --- scheduler ----------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  KillAll();
}

RoutineId RoutineScheduler::Start(Routine routine, ComponentId owner, ObjectId ownerObject,
                                  const char* name) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  const uint32_t index = records_.Acquire();
  Record& r = records_[index];
  r.handle = handle;
  if (cold_.size() <= index) {
    cold_.resize(index + 1);
    due_.resize(index + 1);
  }
  cold_[index].awaiting = {};
  cold_[index].owner = owner;
  cold_[index].ownerObject = ownerObject;
  cold_[index].waiters.clear();
  cold_[index].name = name;
  const RoutineId id{index, r.generation};
  Routine::promise_type& p = handle.promise();
  p.slot = index;
  p.wait = Wait::None;
  r.orderSlot = static_cast<uint32_t>(order_.size());
  order_.push_back(handle);
  ++running_;
  RunningScope scope(this);
  ResumeLive(handle, p);
  return id;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  const Record* r = Find(id);
  return r && PromiseOf(*r).resumable();
}

void RoutineScheduler::Resume(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  Routine::promise_type& p = PromiseOf(*r);
  if (p.resumable()) ResumeLive(r->handle, p);
}

void RoutineScheduler::ResumeLive(Routine::Handle handle, Routine::promise_type& p) {
  ++steps_;
  Run(handle, p);
}

void RoutineScheduler::Run(Routine::Handle handle, Routine::promise_type& p) {
  using promise = Routine::promise_type;
  p.waitFrame = clock_.frame;
  p.wait = Wait::None;
  p.state = promise::Running;  // resumable: neither finished nor killed
  handle.resume();
  if (p.state != promise::Running) {
    p.state &= static_cast<uint8_t>(~promise::Running);
    Release(IdOf(p));
  } else {
    p.state = 0;
  }
}

void RoutineScheduler::Release(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  std::vector<RoutineId> waiters = std::move(cold_[id.index].waiters);
  const bool wasKilled = !PromiseOf(*r).finished();
  order_[r->orderSlot] = {};
  r->handle.destroy();
  r->handle = {};
  cold_[id.index].waiters.clear();
  records_.Release(id.index);
  --running_;
  ++released_;
  // A routine that was killed takes its waiters with it; one that finished has resumed them.
  if (wasKilled) {
    for (RoutineId w : waiters) {
      Record* wr = Find(w);
      if (wr && PromiseOf(*wr).wait == Wait::Routine && cold_[w.index].awaiting == id) Kill(w);
    }
  }
}

void RoutineScheduler::Kill(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  Routine::promise_type& p = PromiseOf(*r);
  if (p.killRequested()) return;
  if (p.running()) {
    // Executing right now (it destroyed its own owner): it goes when it next suspends, and its
    // waiters go with it then.
    p.state |= Routine::promise_type::KillRequested;
    return;
  }
  if (p.finished()) return;  // its resumer releases it
  Release(id);
}

void RoutineScheduler::KillOwnedBy(ComponentId owner) {
  for (uint32_t i = 0; i < records_.size(); ++i) {
    Record& r = records_[i];
    if (r.handle && cold_[i].owner == owner) Kill({i, r.generation});
  }
}

void RoutineScheduler::KillOwnedByObject(ObjectId object) {
  for (uint32_t i = 0; i < records_.size(); ++i) {
    Record& r = records_[i];
    if (r.handle && cold_[i].ownerObject == object) Kill({i, r.generation});
  }
}

void RoutineScheduler::KillAll() {
  for (uint32_t i = 0; i < records_.size(); ++i) {
    Record& r = records_[i];
    if (r.handle && !PromiseOf(r).running()) Release({i, r.generation});
  }
  // Destroying a routine's frame runs its destructors, which may start routines in slots this
  // pass has already passed: a second pass releases those (what that pass's destructors start
  // is left running).
  for (uint32_t i = 0; i < records_.size(); ++i) {
    Record& r = records_[i];
    if (r.handle && !PromiseOf(r).running()) Release({i, r.generation});
  }
}

void RoutineScheduler::WaitSeconds(uint32_t slot, float seconds) {
  due_[slot] = clock_.time + static_cast<double>(seconds);
}

void RoutineScheduler::WaitEndOfFrame(RoutineId id) {
  if (Record* r = Find(id)) {
    PromiseOf(*r).wait = Wait::EndOfFrame;
    endOfFrame_.push_back(id);
  }
}

void RoutineScheduler::WaitRoutine(RoutineId waiter, RoutineId target) {
  Record* w = Find(waiter);
  Record* t = Find(target);
  if (!w || !t) return;
  PromiseOf(*w).wait = Wait::Routine;
  cold_[waiter.index].awaiting = target;
  cold_[target.index].waiters.push_back(waiter);
}

void RoutineScheduler::OnFinished(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  PromiseOf(*r).state |= Routine::promise_type::Finished;
  // The waiters go on now, inside the frame in which this routine ended, before anything else.
  std::vector<RoutineId> waiters = std::move(cold_[id.index].waiters);
  cold_[id.index].waiters.clear();
  for (RoutineId w : waiters) {
    Record* wr = Find(w);
    if (wr && PromiseOf(*wr).wait == Wait::Routine && cold_[w.index].awaiting == id) {
      cold_[w.index].awaiting = {};
      Resume(w);
    }
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  // The walk reads each routine's handle and its promise, nothing else: a released routine's
  // entry is empty. Routines started during the step wait for the next one. The clock does not
  // move during the step.
  const uint64_t frame = clock_.frame;
  const double reached = clock_.time + kTimeEpsilon;
  RunningScope scope(this);
  const size_t count = order_.size();
  uint64_t resumed = 0;
  for (size_t i = 0; i < count; ++i) {
    const Routine::Handle handle = order_[i];  // order_ may grow while a routine runs
    if (!handle) continue;
    Routine::promise_type& p = handle.promise();
    if (p.waitFrame >= frame || !p.resumable()) continue;
    if (p.wait == Wait::Frame || (p.wait == Wait::Seconds && reached >= due_[p.slot])) {
      ++resumed;
      Run(handle, p);
    }
  }
  steps_ += resumed;
  if (released_ != compactedAt_) CompactOrder();
}

void RoutineScheduler::ResumeEndOfFrame() {
  RunningScope scope(this);
  std::vector<RoutineId> due;
  due.swap(endOfFrame_);
  for (RoutineId id : due) {
    Record* r = Find(id);
    if (r && PromiseOf(*r).wait == Wait::EndOfFrame) Resume(id);
  }
}

void RoutineScheduler::CompactOrder() {
  compactedAt_ = released_;
  size_t kept = 0;
  for (const Routine::Handle handle : order_) {
    if (!handle) continue;
    records_[handle.promise().slot].orderSlot = static_cast<uint32_t>(kept);
    order_[kept++] = handle;
  }
  order_.resize(kept);
}

size_t RoutineScheduler::RunningCount() const {
  return running_;
}

bool RoutineScheduler::HasFrameWaits() const {
  for (const Routine::Handle handle : order_) {
    if (!handle || handle.promise().finished()) continue;
    const Wait wait = handle.promise().wait;
    if (wait == Wait::Frame || wait == Wait::EndOfFrame || wait == Wait::None) {
      return true;
    }
  }
  return false;
}

double RoutineScheduler::EarliestDue() const {
  double earliest = std::numeric_limits<double>::infinity();
  for (const Routine::Handle handle : order_) {
    if (!handle) continue;
    const Routine::promise_type& p = handle.promise();
    if (!p.finished() && p.wait == Wait::Seconds) earliest = std::min(earliest, due_[p.slot]);
  }
  return earliest;
}

std::string RoutineScheduler::DescribeWaitChain(RoutineId id) const {
  std::string text;
  const Record* r = Find(id);
  while (r) {
    if (!text.empty()) text += " -> ";
    const char* name = cold_[id.index].name;
    text += name ? name : "routine";
    const Wait wait = PromiseOf(*r).wait;
    switch (wait) {
      case Wait::None:
        text += " (running)";
        break;
      case Wait::Frame:
        text += " (next frame)";
        break;
      case Wait::Seconds:
        text += " (seconds)";
        break;
      case Wait::EndOfFrame:
        text += " (end of frame)";
        break;
      case Wait::Routine:
        break;
    }
    if (wait != Wait::Routine) break;
    id = cold_[id.index].awaiting;
    r = Find(id);
  }
  return text;
}

}  // namespace eng

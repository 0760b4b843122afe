#include "engine/routine_scheduler.h"

#include <algorithm>
#include <limits>

namespace eng {
namespace {
// Game time is summed from frame steps; a due time reached within this margin counts as reached.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// --- awaiters -----------------------------------------------------------------------------

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.scheduler) p.scheduler->OnFinished(p.id);
}

template <>
void Routine::WaitAwaiter<WaitForEndOfFrame>::await_suspend(Handle h) noexcept {
  h.promise().scheduler->WaitEndOfFrame(h.promise().id);
}

bool Routine::RoutineAwaiter::await_ready() noexcept {
  return !scheduler || !scheduler->IsRunning(target);
}
void Routine::RoutineAwaiter::await_suspend(Handle h) noexcept {
  scheduler->WaitRoutine(h.promise().id, target);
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
  if (cold_.size() <= index) cold_.resize(index + 1);
  cold_[index].awaiting = {};
  cold_[index].owner = owner;
  cold_[index].ownerObject = ownerObject;
  cold_[index].waiters.clear();
  cold_[index].name = name;
  r.running = false;
  r.finished = false;
  r.killRequested = false;
  const RoutineId id{index, r.generation};
  handle.promise().scheduler = this;
  handle.promise().clock = &clock_;
  handle.promise().id = id;
  handle.promise().wait = Wait::None;
  order_.push_back(id);
  ++running_;
  Resume(id);
  return id;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  const Record* r = Find(id);
  return r && !r->finished && !r->killRequested;
}

void RoutineScheduler::Resume(RoutineId id) {
  Record* r = Find(id);
  if (!r || r->finished || r->killRequested) return;
  ResumeFound(id, *r);
}

void RoutineScheduler::ResumeFound(RoutineId id, Record& found) {
  ++steps_;
  PromiseOf(found).wait = Wait::None;
  found.running = true;
  Routine::Handle handle = found.handle;
  handle.resume();
  // records_ may have grown while it ran, so the record is looked up again; its slot stays its
  // own until it is released below.
  Record& r = records_[id.index];
  r.running = false;
  if (r.finished || r.killRequested) Release(id);
}

void RoutineScheduler::Release(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  std::vector<RoutineId> waiters = std::move(cold_[id.index].waiters);
  const bool wasKilled = !r->finished;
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
  if (!r || r->killRequested) return;
  if (r->running) {
    // Executing right now (it destroyed its own owner): it goes when it next suspends, and its
    // waiters go with it then.
    r->killRequested = true;
    return;
  }
  if (r->finished) return;  // its resumer releases it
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
    if (r.handle && !r.running) Release({i, r.generation});
  }
  // Destroying a routine's frame runs its destructors, which may start routines in slots this
  // pass has already passed: a second pass releases those (what that pass's destructors start
  // is left running).
  for (uint32_t i = 0; i < records_.size(); ++i) {
    Record& r = records_[i];
    if (r.handle && !r.running) Release({i, r.generation});
  }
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
  r->finished = true;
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
  // One handle check per routine: the record is found once and, when due, resumed as found.
  // The clock does not move during the step.
  const uint64_t frame = clock_.frame;
  const double reached = clock_.time + kTimeEpsilon;
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const RoutineId id = order_[i];
    Record& r = records_[id.index];
    if (r.generation != id.generation || !r.handle) continue;
    const Routine::promise_type& p = PromiseOf(r);
    if (p.waitFrame >= frame) continue;
    if (p.wait == Wait::Frame || (p.wait == Wait::Seconds && reached >= p.due)) {
      if (!r.finished && !r.killRequested) ResumeFound(id, r);
    }
  }
  if (released_ != compactedAt_) CompactOrder();
}

void RoutineScheduler::ResumeEndOfFrame() {
  std::vector<RoutineId> due;
  due.swap(endOfFrame_);
  for (RoutineId id : due) {
    Record* r = Find(id);
    if (r && PromiseOf(*r).wait == Wait::EndOfFrame) Resume(id);
  }
}

void RoutineScheduler::CompactOrder() {
  compactedAt_ = released_;
  order_.erase(
      std::remove_if(order_.begin(), order_.end(), [this](RoutineId id) { return Find(id) == nullptr; }),
      order_.end());
}

size_t RoutineScheduler::RunningCount() const {
  return running_;
}

bool RoutineScheduler::HasFrameWaits() const {
  for (const RoutineId id : order_) {
    const Record* r = Find(id);
    if (!r || r->finished) continue;
    const Wait wait = PromiseOf(*r).wait;
    if (wait == Wait::Frame || wait == Wait::EndOfFrame || wait == Wait::None) {
      return true;
    }
  }
  return false;
}

double RoutineScheduler::EarliestDue() const {
  double earliest = std::numeric_limits<double>::infinity();
  for (const RoutineId id : order_) {
    const Record* r = Find(id);
    if (r && !r->finished && PromiseOf(*r).wait == Wait::Seconds)
      earliest = std::min(earliest, PromiseOf(*r).due);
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

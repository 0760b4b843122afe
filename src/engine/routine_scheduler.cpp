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
void Routine::WaitAwaiter<NextFrame>::await_suspend(Handle h) noexcept {
  h.promise().scheduler->WaitFrame(h.promise().id);
}
template <>
void Routine::WaitAwaiter<WaitForSeconds>::await_suspend(Handle h) noexcept {
  h.promise().scheduler->WaitSeconds(h.promise().id, wait.seconds);
}
template <>
void Routine::WaitAwaiter<WaitForEndOfFrame>::await_suspend(Handle h) noexcept {
  h.promise().scheduler->WaitEndOfFrame(h.promise().id);
}

bool Routine::RoutineAwaiter::await_ready() noexcept { return !scheduler || !scheduler->IsRunning(target); }
void Routine::RoutineAwaiter::await_suspend(Handle h) noexcept { scheduler->WaitRoutine(h.promise().id, target); }

// --- scheduler ----------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { KillAll(); }

RoutineScheduler::Record* RoutineScheduler::Find(RoutineId id) {
  Record* r = records_.Find(id.index, id.generation);
  return (r && r->handle) ? r : nullptr;
}

const RoutineScheduler::Record* RoutineScheduler::Find(RoutineId id) const {
  return const_cast<RoutineScheduler*>(this)->Find(id);
}

RoutineId RoutineScheduler::Start(Routine routine, ComponentId owner, ObjectId ownerObject, const char* name) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  const uint32_t index = records_.Acquire();
  Record& r = records_[index];
  r.handle = handle;
  r.owner = owner;
  r.ownerObject = ownerObject;
  r.wait = Wait::None;
  r.awaiting = {};
  r.waiters.clear();
  r.running = false;
  r.finished = false;
  r.killRequested = false;
  r.name = name;
  const RoutineId id{index, r.generation};
  handle.promise().scheduler = this;
  handle.promise().id = id;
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
  ++steps_;
  r->wait = Wait::None;
  r->running = true;
  Routine::Handle handle = r->handle;
  handle.resume();
  r = Find(id);  // records_ may have grown while it ran
  if (!r) return;
  r->running = false;
  if (r->finished || r->killRequested) Release(id);
}

void RoutineScheduler::Release(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  std::vector<RoutineId> waiters = std::move(r->waiters);
  const bool wasKilled = !r->finished;
  r->handle.destroy();
  r->handle = {};
  r->waiters.clear();
  records_.Release(id.index);
  --running_;
  // A routine that was killed takes its waiters with it; one that finished has resumed them.
  if (wasKilled) {
    for (RoutineId w : waiters) {
      Record* wr = Find(w);
      if (wr && wr->wait == Wait::Routine && wr->awaiting == id) Kill(w);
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
    if (r.handle && r.owner == owner) Kill({i, r.generation});
  }
}

void RoutineScheduler::KillOwnedByObject(ObjectId object) {
  for (uint32_t i = 0; i < records_.size(); ++i) {
    Record& r = records_[i];
    if (r.handle && r.ownerObject == object) Kill({i, r.generation});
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

void RoutineScheduler::WaitFrame(RoutineId id) {
  if (Record* r = Find(id)) {
    r->wait = Wait::Frame;
    r->waitFrame = frame_;
  }
}

void RoutineScheduler::WaitSeconds(RoutineId id, float seconds) {
  if (Record* r = Find(id)) {
    r->wait = Wait::Seconds;
    r->waitFrame = frame_;
    r->due = time_ + static_cast<double>(seconds);
  }
}

void RoutineScheduler::WaitEndOfFrame(RoutineId id) {
  if (Record* r = Find(id)) {
    r->wait = Wait::EndOfFrame;
    endOfFrame_.push_back(id);
  }
}

void RoutineScheduler::WaitRoutine(RoutineId waiter, RoutineId target) {
  Record* w = Find(waiter);
  Record* t = Find(target);
  if (!w || !t) return;
  w->wait = Wait::Routine;
  w->awaiting = target;
  t->waiters.push_back(waiter);
}

void RoutineScheduler::OnFinished(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  r->finished = true;
  // The waiters go on now, inside the frame in which this routine ended, before anything else.
  std::vector<RoutineId> waiters = std::move(r->waiters);
  r->waiters.clear();
  for (RoutineId w : waiters) {
    Record* wr = Find(w);
    if (wr && wr->wait == Wait::Routine && wr->awaiting == id) {
      wr->awaiting = {};
      Resume(w);
    }
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const RoutineId id = order_[i];
    Record* r = Find(id);
    if (!r || r->waitFrame >= frame_) continue;
    if (r->wait == Wait::Frame || (r->wait == Wait::Seconds && time_ + kTimeEpsilon >= r->due)) Resume(id);
  }
  CompactOrder();
}

void RoutineScheduler::ResumeEndOfFrame() {
  std::vector<RoutineId> due;
  due.swap(endOfFrame_);
  for (RoutineId id : due) {
    Record* r = Find(id);
    if (r && r->wait == Wait::EndOfFrame) Resume(id);
  }
}

void RoutineScheduler::CompactOrder() {
  order_.erase(std::remove_if(order_.begin(), order_.end(), [this](RoutineId id) { return Find(id) == nullptr; }),
               order_.end());
}

size_t RoutineScheduler::RunningCount() const { return running_; }

bool RoutineScheduler::HasFrameWaits() const {
  for (const RoutineId id : order_) {
    const Record* r = Find(id);
    if (r && !r->finished && (r->wait == Wait::Frame || r->wait == Wait::EndOfFrame || r->wait == Wait::None)) {
      return true;
    }
  }
  return false;
}

double RoutineScheduler::EarliestDue() const {
  double earliest = std::numeric_limits<double>::infinity();
  for (const RoutineId id : order_) {
    const Record* r = Find(id);
    if (r && !r->finished && r->wait == Wait::Seconds) earliest = std::min(earliest, r->due);
  }
  return earliest;
}

std::string RoutineScheduler::DescribeWaitChain(RoutineId id) const {
  std::string text;
  const Record* r = Find(id);
  while (r) {
    if (!text.empty()) text += " -> ";
    text += r->name ? r->name : "routine";
    switch (r->wait) {
      case Wait::None: text += " (running)"; break;
      case Wait::Frame: text += " (next frame)"; break;
      case Wait::Seconds: text += " (seconds)"; break;
      case Wait::EndOfFrame: text += " (end of frame)"; break;
      case Wait::Routine: break;
    }
    r = r->wait == Wait::Routine ? Find(r->awaiting) : nullptr;
  }
  return text;
}

}  // namespace eng

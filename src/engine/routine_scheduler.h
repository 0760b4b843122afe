// The owner of every running routine: starts them, resumes them at their waits, and kills them
// with their owners. See routine.h for the rules it keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/slot_pool.h"

namespace eng {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. The returned id may already be stale when
  // the routine ended without waiting.
  RoutineId Start(Routine routine, ComponentId owner, ObjectId ownerObject, const char* name = nullptr);
  bool IsRunning(RoutineId id) const;
  // Kills at once (a routine that is executing right now is killed when it next waits); every
  // routine waiting on it is killed too.
  void Kill(RoutineId id);
  void KillOwnedBy(ComponentId owner);
  void KillOwnedByObject(ObjectId object);
  void KillAll();

  // The clock, read once per frame by the waits.
  void SetClock(uint64_t frame, double time) {
    clock_.frame = frame;
    clock_.time = time;
  }
  // Frame step 4: routines waiting one frame (from an earlier frame) or a due time.
  void ResumeFrameWaits();
  // Frame step 6: routines waiting for the end of this frame.
  void ResumeEndOfFrame();

  size_t RunningCount() const;
  // Starts and resumes so far: a frame in which it moved ran routine code.
  uint64_t StepCount() const { return steps_; }
  // Whether a routine waits for the next frame or the end of a frame (not only on time or on
  // another routine).
  bool HasFrameWaits() const;
  // The game time at which the earliest timed wait ends; infinity when none waits on time.
  double EarliestDue() const;
  // "outer -> inner (next frame)": the routine, then each routine it waits on in turn, the
  // last with its own wait; for debugging.
  std::string DescribeWaitChain(RoutineId id) const;

  // Used by the awaiters of routine.h (the wait for the next frame is written in the routine's
  // own promise there). The scheduler whose routine is running now, on this thread: the one
  // every wait and end reports to (null when no routine runs).
  static RoutineScheduler* Running();
  // The id of a routine from its own promise: a live routine holds its record slot, so the
  // slot's generation is its own.
  RoutineId IdOf(const Routine::promise_type& p) const { return {p.slot, records_[p.slot].generation}; }
  void WaitSeconds(uint32_t slot, float seconds);
  void WaitEndOfFrame(RoutineId id);
  void WaitRoutine(RoutineId waiter, RoutineId target);
  void OnFinished(RoutineId id);

 private:
  using Wait = RoutineWait;
  // A routine's slot: its handle and where it stands in order_. Whether it runs, has finished
  // or was killed while running is in its promise (routine.h), beside its wait. What it awaits,
  // its waiters and its name live apart (Cold), read only when routines wait on each other, end,
  // or are described.
  struct Record {
    Routine::Handle handle{};
    uint32_t generation = 1;
    uint32_t orderSlot = 0;  // its entry in order_
  };
  struct Cold {
    RoutineId awaiting{};
    ComponentId owner{};
    ObjectId ownerObject{};
    std::vector<RoutineId> waiters;
    const char* name = nullptr;
  };
  static Routine::promise_type& PromiseOf(const Record& r) { return r.handle.promise(); }

  Record* Find(RoutineId id) {
    Record* r = records_.Find(id.index, id.generation);
    return (r && r->handle) ? r : nullptr;
  }
  const Record* Find(RoutineId id) const { return const_cast<RoutineScheduler*>(this)->Find(id); }
  void Resume(RoutineId id);
  // Resume for a routine already known live and waiting; its frame outlives the resume (a
  // routine is released by its resumer, never while it runs).
  void ResumeLive(Routine::Handle handle, Routine::promise_type& p);
  // ResumeLive without counting the step: the frame step counts its resumes once, after its walk.
  void Run(Routine::Handle handle, Routine::promise_type& p);
  void Release(RoutineId id);
  void CompactOrder();

  // Sets the running scheduler for the scope of a call that resumes routines, and restores the
  // one before it (a routine may start a routine of another world's scheduler).
  class RunningScope;

  RoutineClock clock_;
  SlotPool<Record> records_;
  std::vector<Cold> cold_;   // per record slot
  std::vector<double> due_;  // per record slot: the game time at which a WaitForSeconds ends
  // Every live routine's handle in start order, what the frame step walks: a released
  // routine's entry is emptied at once and dropped after a step that ended one.
  std::vector<Routine::Handle> order_;
  uint64_t released_ = 0;     // routines released so far
  uint64_t compactedAt_ = 0;  // released_ when order_ was last compacted
  std::vector<RoutineId> endOfFrame_;
  size_t running_ = 0;
  uint64_t steps_ = 0;
};

}  // namespace eng

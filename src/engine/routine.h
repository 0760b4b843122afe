// Timed routines: C++20 coroutines that run across frames.
//
//   eng::Routine Blink(Lamp* lamp) {
//     for (int i = 0; i < 3; ++i) {
//       lamp->Toggle();
//       co_await eng::NextFrame{};            // resumes in the next frame's routine step
//     }
//     co_await eng::WaitForSeconds{0.5f};     // game time
//     co_await eng::WaitForEndOfFrame{};      // after this frame's tweens
//   }
//   RoutineId id = component.StartRoutine(Blink(lamp));
//   co_await component.StartRoutine(Other()); // inside a routine: wait for another to end
//
// Rules:
// - Starting a routine runs it at once up to its first wait.
// - A routine that waits one frame resumes in the next frame's routine step, never again in the
//   frame in which it waited.
// - A routine that waits for another resumes in the same frame in which that one ends, at the
//   moment it ends, before any press or update is handled. Waiting for a routine that has
//   already ended (or never existed) does not suspend.
// - A routine belongs to the component that started it and is killed at once when that
//   component or its object is destroyed; every routine waiting on a killed one is killed too.
// A Routine value is move-only; one that is never started is destroyed unrun.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/coro.h"
#include "engine/handle.h"

namespace eng {

class RoutineScheduler;

// The scheduler's clock, and what a routine waits for: kept in the routine's own frame (the
// promise), so that a wait for the next frame or for a time is written where the routine runs,
// with no look-up, and the frame step reads it beside the routine it resumes.
struct RoutineClock {
  uint64_t frame = 0;
  double time = 0.0;
};
// What a routine's own waits read of the scheduler that runs it: the clock. The scheduler
// derives from it, so one pointer in the promise serves both.
struct RoutineSchedulerCore {
  RoutineClock clock;
};
enum class RoutineWait : uint8_t { None, Frame, Seconds, EndOfFrame, Routine };

struct NextFrame {};
struct WaitForSeconds {
  float seconds = 0.0f;
};
struct WaitForEndOfFrame {};

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  template <class Wait>
  struct WaitAwaiter {
    Wait wait;
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct RoutineAwaiter {
    RoutineId target;
    bool await_ready() noexcept;
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
    RoutineSchedulerCore* scheduler = nullptr;
  };

  struct promise_type {
    // What a wait and the frame step touch first, next to the frame's own resume pointers.
    RoutineSchedulerCore* scheduler = nullptr;  // a RoutineScheduler
    uint64_t waitFrame = 0;                     // the frame in which the wait began
    RoutineWait wait = RoutineWait::None;
    // The scheduler's own state of the routine, beside its wait, so that the frame step reads
    // nothing but the routine's handle and this promise. One byte of flags: Running (executing
    // right now), Finished (reached its end; its resumer releases it), KillRequested (killed
    // while executing: released when it next suspends).
    enum State : uint8_t { Running = 1, Finished = 2, KillRequested = 4 };
    uint8_t state = 0;
    bool running() const { return (state & Running) != 0; }
    bool finished() const { return (state & Finished) != 0; }
    bool killRequested() const { return (state & KillRequested) != 0; }
    // Neither finished nor killed: it may be resumed.
    bool resumable() const { return (state & (Finished | KillRequested)) == 0; }
    double due = 0.0;  // game time at which a WaitForSeconds ends
    RoutineId id{};

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    WaitAwaiter<NextFrame> await_transform(NextFrame w) noexcept { return {w}; }
    WaitAwaiter<WaitForSeconds> await_transform(WaitForSeconds w) noexcept { return {w}; }
    WaitAwaiter<WaitForSeconds> await_transform(const WaitForSeconds* w) noexcept { return {*w}; }
    WaitAwaiter<WaitForEndOfFrame> await_transform(WaitForEndOfFrame w) noexcept { return {w}; }
    WaitAwaiter<WaitForEndOfFrame> await_transform(const WaitForEndOfFrame* w) noexcept { return {*w}; }
    RoutineAwaiter await_transform(RoutineId target) noexcept { return {target, scheduler}; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_{};
};

// The waits on the clock, written in place (the others need the scheduler: routine_scheduler.cpp).
template <>
inline void Routine::WaitAwaiter<NextFrame>::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  p.wait = RoutineWait::Frame;
  p.waitFrame = p.scheduler->clock.frame;
}
template <>
inline void Routine::WaitAwaiter<WaitForSeconds>::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  p.wait = RoutineWait::Seconds;
  p.waitFrame = p.scheduler->clock.frame;
  p.due = p.scheduler->clock.time + static_cast<double>(wait.seconds);
}

}  // namespace eng

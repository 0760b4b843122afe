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

// The scheduler's clock: the frame and the game time, set once per frame before its routines run.
struct RoutineClock {
  uint64_t frame = 0;
  double time = 0.0;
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
  };

  struct promise_type {
    // What a wait and the frame step touch, next to the frame's own resume pointers. Kept to
    // 16 bytes, so that a small routine's frame fits a 64-byte heap chunk: the frame step walks
    // every waiting routine's frame, and a denser walk stays in the core's cache longer. What
    // only some waits need lives in the scheduler: a timed wait's due time, by record slot, and
    // the scheduler itself, which is the one running its routines at the time they wait
    // (routine_scheduler.cpp).
    // The frame in which the routine last ran, written by the scheduler as it resumes it: the
    // clock does not move while routines run, so it is the frame in which any wait began.
    uint64_t waitFrame = 0;
    uint32_t slot = 0;  // the scheduler's record of this routine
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
    RoutineAwaiter await_transform(RoutineId target) noexcept { return {target}; }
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

// The wait for the next frame, written in place (the others need the scheduler:
// routine_scheduler.cpp).
template <>
inline void Routine::WaitAwaiter<NextFrame>::await_suspend(Handle h) noexcept {
  h.promise().wait = RoutineWait::Frame;
}

}  // namespace eng

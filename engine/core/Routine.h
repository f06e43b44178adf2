// Routines: step-wise tasks of a component, written as C++20 coroutines.
//
//   Routine Blink() {
//     while (true) {
//       co_await WaitSeconds(0.5f);   // game time
//       co_await NextFrame();
//       co_await EndOfFrame();        // after rendering
//     }
//   }
//   handle = StartRoutine(Blink());   // first step runs inside this call
//
// A routine may also co_await another routine's handle, resuming once that one ends.
#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"

namespace eng {

class Component;
class RoutineScheduler;

enum class WaitKind : uint8_t { None, Frame, Seconds, EndOfFrame, Routine };

struct RoutinePromise;

// Returned by a routine function; hand it to Component::StartRoutine.
class Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = co::coroutine_handle<RoutinePromise>;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

struct RoutinePromise {
  WaitKind wait = WaitKind::None;
  float seconds = 0;
  uint64_t awaited = 0;  // routine id for WaitKind::Routine

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  co::suspend_always initial_suspend() noexcept { return {}; }
  co::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { std::terminate(); }
};

// Identifies one started routine; empty when none is held.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0;
  uint64_t routine = 0;
  bool await_ready() const noexcept { return kind == WaitKind::Routine && routine == 0; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
    h.promise().awaited = routine;
  }
  void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {WaitKind::Frame}; }
inline WaitAwaiter WaitSeconds(float s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter WaitRoutine(RoutineHandle h) { return {WaitKind::Routine, 0, h.id}; }

// Owns every running routine of one engine and resumes them at their frame steps.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineHandle Start(Component* owner, Routine routine, int64_t frame, double now);
  void Stop(uint64_t id);
  void StopAll(const Component* owner);
  bool IsRunning(uint64_t id) const;
  // Frame step 5: frame waits set before this frame, and second waits now due.
  void ResumeFrameAndSecondWaits(int64_t frame, double now);
  // Frame step 8.
  void ResumeEndOfFrameWaits(int64_t frame, double now);
  size_t Count() const;
  // The component of each running routine (never dereferenced here).
  std::vector<const Component*> Owners() const;

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    Routine::Handle handle;
    int64_t suspendFrame;
    uint64_t suspendPass;
    double wakeTime;
    bool running = false;
    bool dead = false;
  };
  void Step(Entry& e, int64_t frame, double now);
  void Finish(Entry& e);
  void ReapDead();
  template <class Pred>
  void ResumeWhere(Pred due, int64_t frame, double now);

  Entry* Find(uint64_t id) const;

  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<uint64_t, Entry*> byId_;  // live entries, so stopping one is not a scan
  uint64_t nextId_ = 1;
  uint64_t pass_ = 0;
  int depth_ = 0;
};

}  // namespace eng

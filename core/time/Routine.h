#pragma once
// Timed routines as C++20 coroutines, owned by a component:
//
//   Routine Blink() {
//     while (true) { co_await WaitSeconds(3); Close(); co_await NextFrame(); Open(); }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait; waits are checked once per
// frame after the components' Update. Write routines as member functions (or
// pass what they need by value): a lambda coroutine's captures die with the
// lambda object.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/time/Coroutine.h"

namespace core {

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, GameSeconds, RealSeconds, NextFrame, Until };
    Wait wait = Wait::None;
    double until = 0;  // game or real time to reach
    uint64_t frame = 0;  // frame of the NextFrame wait
    std::function<bool()> condition;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Destroy(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  // True when its wait is over and it should be resumed now.
  bool Ready() const;
  // Real seconds until its wait is over: 0 for waits checked every frame,
  // infinity for a game-time wait while game time stands still.
  double SecondsUntilReady() const;
  void Resume() { if (handle_ && !handle_.done()) handle_.resume(); }

 private:
  void Destroy() { if (handle_) { handle_.destroy(); handle_ = {}; } }
  Handle handle_;
};

// Awaitables.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// All running routines of the engine.
class RoutineRunner {
 public:
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAll(const Component* owner);
  // Resumes every routine whose wait is over; run once per frame.
  void Tick();
  size_t Count() const;
  void Clear();
  // Real seconds until the next routine is due (infinity: none is).
  double SecondsUntilDue() const;

 private:
  struct Entry {
    uint64_t id;
    const Component* owner;
    Ref<Component> alive;
    Routine routine;
    bool stopped = false;
    bool running = false;
  };
  void Step(Entry& e);
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t next_ = 1;
};

// All delayed calls of the engine.
class CallRunner {
 public:
  CallHandle Add(Component* owner, double delay, double interval, std::function<void()> fn, TimeKind kind);
  void Cancel(CallHandle h);
  void CancelAll(const Component* owner);
  void Tick();
  size_t Count() const;
  void Clear();
  // Real seconds until the next call is due (infinity: none is).
  double SecondsUntilDue() const;

 private:
  struct Entry {
    uint64_t id;
    const Component* owner;
    Ref<Component> alive;
    double due;
    double interval;  // <= 0: once
    TimeKind kind;
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t next_ = 1;
};

}  // namespace core

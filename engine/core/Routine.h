#pragma once
// Routines: work that waits, written as C++20 coroutines and owned by a component.
//
//   Routine Blink() {
//     co_await WaitSeconds{0.5f};        // game time: stretches with the time scale
//     co_await WaitRealSeconds{0.1f};    // unscaled time
//     co_await NextFrame{};
//     co_await EndOfFrame{};
//     co_await WaitUntil{[this] { return ready; }};
//     co_await OtherRoutine();           // runs it on the same owner, resumes when it ends
//   }
//   StartRoutine(Blink());
//
// The first segment runs at once, inside StartRoutine. Later segments run once per frame after
// Update (or after drawing, for EndOfFrame). A routine stops when its owner is destroyed or its
// object deactivated, or when stopped by hand; its frame is released then. Coroutine lambdas
// must not capture by reference anything that dies before the routine does.

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>

namespace engine {

class Component;
class World;

struct NextFrame {};
struct EndOfFrame {};
struct WaitFixedStep {};
struct WaitSeconds { float seconds; };
struct WaitRealSeconds { float seconds; };
// GCC 12 destroys a lambda temporary of a co_await expression twice when the lambda owns
// something (a captured shared_ptr is released one time too many). A condition that owns what it
// captures must therefore be a named variable: `auto ready = [p] {...}; co_await WaitUntil(ready);`.
// Lambdas that capture only `this`, references or plain values can be written in place.
struct WaitUntil {
  template <class F>
  explicit WaitUntil(F&& f) : predicate(std::forward<F>(f)) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_reference_t<F>>,
                  "name a condition that owns what it captures before awaiting it (see WaitUntil)");
  }
  std::function<bool()> predicate;
};

struct RoutineState;
class RoutineHandle;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Every awaitable in a routine goes through here.
    auto await_transform(const NextFrame& w);
    auto await_transform(const EndOfFrame& w);
    auto await_transform(const WaitFixedStep& w);
    auto await_transform(const WaitSeconds& w);
    auto await_transform(const WaitRealSeconds& w);
    auto await_transform(WaitUntil&& w);
    auto await_transform(Routine&& inner);
    auto await_transform(const RoutineHandle& handle);
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  std::coroutine_handle<promise_type> handle_;
};

// What a suspended routine waits for.
struct WaitState {
  enum class Kind { Ready, NextFrame, EndOfFrame, FixedStep, GameTime, RealTime, Until, Other };
  Kind kind = Kind::Ready;
  long long frame = 0;       // Frame in which it suspended
  double until = 0.0;        // Game or real time at which it resumes
  std::function<bool()> predicate;
  std::shared_ptr<RoutineState> other;
};

struct RoutineState {
  std::coroutine_handle<Routine::promise_type> handle;
  Component* owner = nullptr;
  World* world = nullptr;
  WaitState wait;
  bool done = false;
  bool stopped = false;
  bool running = false;
  void Destroy();
};

// A started routine: can be stopped, asked whether it ended, or awaited by another routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const { return state_ && !state_->done && !state_->stopped; }
  bool done() const { return !running(); }
  explicit operator bool() const { return state_ != nullptr; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }
  void reset() { state_.reset(); }

 private:
  std::shared_ptr<RoutineState> state_;
};

namespace detail {
struct SimpleAwait {
  RoutineState* state;
  WaitState wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) { state->wait = std::move(wait); }
  void await_resume() const noexcept {}
};
struct InnerAwait {
  RoutineState* state;
  Routine inner;
  std::shared_ptr<RoutineState> started;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};
struct HandleAwait {
  RoutineState* state;
  std::shared_ptr<RoutineState> other;
  bool await_ready() const noexcept { return !other || other->done || other->stopped; }
  void await_suspend(std::coroutine_handle<>) {
    state->wait = WaitState{};
    state->wait.kind = WaitState::Kind::Other;
    state->wait.other = other;
  }
  void await_resume() const noexcept {}
};
WaitState MakeWait(RoutineState* state, WaitState::Kind kind, double seconds = 0.0);
}  // namespace detail

inline auto Routine::promise_type::await_transform(const NextFrame&) {
  return detail::SimpleAwait{state, detail::MakeWait(state, WaitState::Kind::NextFrame)};
}
inline auto Routine::promise_type::await_transform(const EndOfFrame&) {
  return detail::SimpleAwait{state, detail::MakeWait(state, WaitState::Kind::EndOfFrame)};
}
inline auto Routine::promise_type::await_transform(const WaitFixedStep&) {
  return detail::SimpleAwait{state, detail::MakeWait(state, WaitState::Kind::FixedStep)};
}
inline auto Routine::promise_type::await_transform(const WaitSeconds& w) {
  return detail::SimpleAwait{state, detail::MakeWait(state, WaitState::Kind::GameTime, w.seconds)};
}
inline auto Routine::promise_type::await_transform(const WaitRealSeconds& w) {
  return detail::SimpleAwait{state, detail::MakeWait(state, WaitState::Kind::RealTime, w.seconds)};
}
inline auto Routine::promise_type::await_transform(WaitUntil&& w) {
  WaitState ws = detail::MakeWait(state, WaitState::Kind::Until);
  ws.predicate = std::move(w.predicate);
  return detail::SimpleAwait{state, std::move(ws)};
}
inline auto Routine::promise_type::await_transform(Routine&& inner) {
  return detail::InnerAwait{state, std::move(inner), nullptr};
}
inline auto Routine::promise_type::await_transform(const RoutineHandle& handle) {
  return detail::HandleAwait{state, handle.state()};
}

}  // namespace engine

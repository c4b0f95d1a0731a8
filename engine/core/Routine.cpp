/*
 * Manages the lifetime of coroutine frames and records what a suspended routine waits for. A
 * Routine destroys the frame it still holds; once released, the frame can be destroyed through
 * RoutineState.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Nothing is rethrown, so the coroutine goes on to its final suspend point and whoever resumed it
// sees no exception.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Output(LogType::Exception, std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Output(LogType::Exception, "routine stopped by an exception");
  }
  if (state) state->done = true;
}

void RoutineState::Destroy() {
  if (handle) {
    handle.destroy();
    // Cleared so that a second call does not destroy the frame twice.
    handle = nullptr;
  }
  done = true;
}

namespace detail {

WaitState MakeWait(RoutineState* state, WaitState::Kind kind, double seconds) {
  WaitState w;
  w.kind = kind;
  const TimeState& t = state->world->time();
  w.frame = t.frameCount;
  // At game time 10.0, a wait of 0.5 gives until = 10.5.
  if (kind == WaitState::Kind::GameTime) w.until = t.time + seconds;
  if (kind == WaitState::Kind::RealTime) w.until = t.unscaledTime + seconds;
  return w;
}

bool InnerAwait::await_suspend(std::coroutine_handle<>) {
  RoutineHandle h = state->world->StartRoutine(state->owner, std::move(inner));
  started = h.state();
  if (!h.running()) return false;  // Finished in its first segment: carry on at once
  state->wait = WaitState{};
  state->wait.kind = WaitState::Kind::Other;
  // Sharing the state keeps it readable after the inner routine ends.
  state->wait.other = started;
  return true;
}

}  // namespace detail
}  // namespace engine

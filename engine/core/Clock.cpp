/*
 * Picks the time from the first source that applies: an installed function, the current world's
 * unscaled time, or the system's steady clock. The choice is made anew on every call, so readings
 * taken before and after a switch cannot be compared.
 */
#include "engine/core/Clock.h"

#include <chrono>

#include "engine/core/World.h"

namespace engine {
namespace Clock {

namespace {
struct State {
  bool steady = false;
  std::function<double()> source;
};
State& state() {
  static State s;
  return s;
}
double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double Now() {
  State& s = state();
  if (s.source) return s.source();
  if (!s.steady) {
    if (World* world = World::CurrentOrNull()) return world->time().unscaledTime;
  }
  return SteadyNow();
}

void UseSteadyClock(bool steady) { state().steady = steady; }
void SetSource(std::function<double()> now) { state().source = std::move(now); }

}  // namespace Clock
}  // namespace engine

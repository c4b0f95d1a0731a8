#pragma once
// A monotonic clock for decisions that must not follow the game clock's time scale (how long
// ago something was asked for), nor jump when the desktop's date is changed.
//
// Window runs read the system's steady clock. Headless runs and tests read the current world's
// unscaled time instead, so that a run repeats exactly and a test can let minutes pass in a few
// thousand fixed frames.

#include <functional>

namespace engine {
namespace Clock {

double Now();                                // s since an arbitrary start; never goes back
void UseSteadyClock(bool steady);            // On for window runs; off (world time) by default
void SetSource(std::function<double()> now); // Replaces the source; empty restores the default

}  // namespace Clock
}  // namespace engine

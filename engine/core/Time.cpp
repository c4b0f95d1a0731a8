/*
 * Answers clock queries from the current world's TimeState, so a world must exist, and draws
 * random numbers from one generator shared by all worlds. Inside a fixed step, deltaTime and time
 * switch to the fixed clock.
 */
#include "engine/core/Time.h"

#include <random>

#include "engine/core/World.h"

namespace engine {
namespace Time {

float deltaTime() {
  const TimeState& t = World::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
double time() {
  const TimeState& t = World::Current().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}
double unscaledTime() { return World::Current().time().unscaledTime; }
double fixedTime() { return World::Current().time().fixedTime; }
double realtimeSinceStartup() { return World::Current().time().unscaledTime; }
float timeScale() { return World::Current().time().timeScale; }
// The comparison is false for NaN too, so NaN also becomes 0.
void SetTimeScale(float scale) { World::Current().time().timeScale = scale > 0.0f ? scale : 0.0f; }
int64_t frameCount() { return World::Current().time().frameCount; }

}  // namespace Time

namespace Random {
namespace {
std::mt19937& engine() {
  static std::mt19937 e(12345u);
  return e;
}
}  // namespace

void Seed(uint32_t seed) { engine().seed(seed); }

// Our own mapping from the generator's words, so a seed draws the same numbers on every library.
int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, as the span from INT_MIN to INT_MAX overflows an int. Range(3, 7) has span 4,
  // so word 10 gives 3 + 10 % 4 = 5.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(engine()() % span));
}

// Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 lets both 0 and 1 come
// up.
float Value() { return static_cast<float>(engine()() >> 8) * (1.0f / 16777215.0f); }

float Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Random
}  // namespace engine

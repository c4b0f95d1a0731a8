#pragma once
// The clocks of one world: game time (scaled), unscaled time and the fixed physics step.
//
// Every frame advances unscaled time by the frame's length (capped at maximumDeltaTime) and game
// time by that times timeScale. The fixed step (0.02 s) then runs as many times as game time
// asks, so time scale 0 runs none and time scale 2 runs twice as many; at most
// maxFixedStepsPerFrame run in one frame and the rest of a long hitch is dropped.

#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0.0;                 // s of game time since start
  double unscaledTime = 0.0;         // s of unscaled time since start
  double fixedTime = 0.0;            // game time of the last fixed step
  float deltaTime = 0.0f;            // s, this frame (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0.0f;    // s, this frame without the time scale
  float timeScale = 1.0f;            // 0 stops game time
  float fixedDeltaTime = 0.02f;      // s per physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // s; longer frames count as this long
  int maxFixedStepsPerFrame = 50;
  int64_t frameCount = 0;
  int fixedStepsThisFrame = 0;
  bool inFixedStep = false;
};

// Read access for game code; the values of the current world.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
double time();
double unscaledTime();
double fixedTime();
double realtimeSinceStartup();  // Unscaled time; a fixed-step clock when headless
float timeScale();
void SetTimeScale(float scale);  // Negative values are taken as 0
int64_t frameCount();
}  // namespace Time

// One seedable random source for everything the game draws at random.
namespace Random {
void Seed(uint32_t seed);
int Range(int minInclusive, int maxExclusive);        // minInclusive when the range is empty
float Range(float minInclusive, float maxInclusive);
float Value();                                        // 0..1
}  // namespace Random

}  // namespace engine

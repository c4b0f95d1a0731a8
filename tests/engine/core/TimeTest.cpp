/*
 * Checks the fixed-step count, the two clocks and the seeded random numbers. A behaviour counts
 * its fixed updates while the world runs a given number of frames at a given time scale. The clock
 * values are sums of powers of two, so they can be compared closely.
 */
#include <gtest/gtest.h>

#include "support/Fixtures.h"

using engine::World;

namespace {

class FixedCounter : public engine::Behaviour {
 public:
  int steps = 0;
  float seenDelta = 0.0f;
  void FixedUpdate() override {
    ++steps;
    // Within a fixed update the delta must be the fixed step, not the length of the frame.
    seenDelta = engine::Time::deltaTime();
  }
};

}  // namespace

TEST(Time, FixedStepCountFollowsGameTime) {
  struct Case {
    float frame;
    int frames;
    float scale;
    int steps;
  };
  // Steps are game time divided by 0.02 s, rounded down: the hitch gives 0.333 / 0.02 = 16.67, so
  // 16.
  const Case cases[] = {
      {1.0f / 64.0f, 64, 1.0f, 50},   // One second of frames, 50 steps
      {1.0f / 64.0f, 64, 0.5f, 25},
      {1.0f / 64.0f, 64, 2.0f, 100},
      {1.0f / 64.0f, 64, 0.0f, 0},    // Time scale 0 runs no step
      {1.0f / 128.0f, 128, 1.0f, 50},
      {1.0f, 1, 1.0f, 16},            // A long hitch counts as 1/3 s
  };
  for (const Case& c : cases) {
    World world;
    world.time().timeScale = c.scale;
    auto* counter = world.CreateObject("C")->AddComponent<FixedCounter>();
    testsupport::Step(world, c.frames, c.frame);
    EXPECT_EQ(counter->steps, c.steps) << "frame " << c.frame << " scale " << c.scale;
    // With no step run, seenDelta still holds its initial 0.
    if (c.steps > 0) {
      EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
    }
  }
}

TEST(Time, ClocksAdvance) {
  World world;
  world.time().timeScale = 0.25f;
  testsupport::Step(world, 64);
  EXPECT_DOUBLE_EQ(world.time().unscaledTime, 1.0);
  EXPECT_DOUBLE_EQ(world.time().time, 0.25);
  EXPECT_EQ(world.time().frameCount, 64);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.25f / 64.0f);
}

TEST(Time, RandomRepeatsForASeed) {
  engine::Random::Seed(7);
  int a = engine::Random::Range(0, 1000);
  float b = engine::Random::Range(2.0f, 3.0f);
  // The same seed must be followed by the same calls in the same order for the values to repeat.
  engine::Random::Seed(7);
  EXPECT_EQ(engine::Random::Range(0, 1000), a);
  EXPECT_EQ(engine::Random::Range(2.0f, 3.0f), b);
  EXPECT_GE(b, 2.0f);
  EXPECT_LE(b, 3.0f);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

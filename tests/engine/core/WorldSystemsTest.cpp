// A world's own systems, found by type: each world has its own, each type its own slot, and a
// system being torn down with its world is no longer found.

#include <gtest/gtest.h>

#include "engine/core/World.h"

using engine::System;
using engine::World;

namespace {

struct Counter : System {
  int frames = 0;
  void EndFrame(World&) override { ++frames; }
};

struct Other : System {};

// Looks itself up while its world tears it down.
struct Watcher : System {
  World* world = nullptr;
  bool* foundWhileGoing = nullptr;
  ~Watcher() override { *foundWhileGoing = world->FindSystem<Watcher>() != nullptr; }
};

}  // namespace

TEST(WorldSystems, EachWorldHasItsOwnOfEachType) {
  World a;
  World b;
  EXPECT_EQ(a.FindSystem<Counter>(), nullptr);
  Counter& counter = a.GetOrCreateSystem<Counter>();
  EXPECT_EQ(a.FindSystem<Counter>(), &counter);
  EXPECT_EQ(&a.GetOrCreateSystem<Counter>(), &counter) << "made once";
  EXPECT_EQ(a.FindSystem<Other>(), nullptr) << "another type has its own slot";
  EXPECT_EQ(b.FindSystem<Counter>(), nullptr) << "another world has its own";
  Other& other = b.GetOrCreateSystem<Other>();
  EXPECT_EQ(b.FindSystem<Other>(), &other);
  EXPECT_EQ(a.FindSystem<Other>(), nullptr);
  a.Tick(1.0f / 64.0f);
  EXPECT_EQ(counter.frames, 1) << "an owned system joins its world's frame";

  bool found = true;
  {
    World c;
    Watcher& watcher = c.GetOrCreateSystem<Watcher>();
    watcher.world = &c;
    watcher.foundWhileGoing = &found;
  }
  EXPECT_FALSE(found);
  World d;
  EXPECT_EQ(d.FindSystem<Watcher>(), nullptr) << "a new world starts without";
}

/*
 * Checks how a world replaces its scenes, runs the systems it owns and tracks which world is
 * current. The scene tests register two builders that make one named object each, then look these
 * names up to see which scene is in place. The system tests count callbacks over a known number of
 * frames. The last tests end worlds in a different order from the one they were made in and watch
 * the current world.
 */
#include <gtest/gtest.h>

#include "support/Fixtures.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using testsupport::LogCapture;
using testsupport::Step;

namespace {

void RegisterFixtureScenes(World& world) {
  world.scenes().Register(0, "Zero", [](World& w) { w.CreateObject("ZeroThing"); });
  world.scenes().Register(1, "One", [](World& w) { w.CreateObject("OneThing"); });
}

}  // namespace

TEST(Scenes, LoadReplacesSceneButKeepsKeptObjects) {
  World world;
  RegisterFixtureScenes(world);
  LogCapture capture;
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_TRUE(capture.Contains("scene active: 0 Zero"));
  GameObject* kept = world.CreateObject("Kept");
  // Only the parent is marked as kept below, so the child survives the load through its parent
  // alone.
  GameObject* keptChild = world.CreateObject("KeptChild", &kept->transform());
  world.DontDestroyOnLoad(kept);
  // A Ref tests false once its object is destroyed, so it can still be asked after the load, when
  // a raw pointer would dangle.
  Ref<GameObject> zeroThing = world.Find("ZeroThing");
  ASSERT_TRUE(zeroThing);

  ASSERT_TRUE(world.LoadScene("One"));
  EXPECT_TRUE(zeroThing) << "a load takes effect at the end of the frame";
  world.Tick(testsupport::kFrame);
  EXPECT_FALSE(zeroThing);
  EXPECT_NE(world.Find("OneThing"), nullptr);
  EXPECT_EQ(world.Find("Kept"), kept);
  EXPECT_EQ(world.Find("KeptChild"), keptChild);
  EXPECT_EQ(world.activeScene().number, 1);
  EXPECT_TRUE(capture.Contains("scene active: 1 One"));
}

TEST(Scenes, UnknownSceneIsRefusedWithALogLine) {
  World world;
  RegisterFixtureScenes(world);
  LogCapture capture;
  EXPECT_FALSE(world.LoadScene(9999));
  EXPECT_FALSE(world.LoadScene("Nowhere"));
  EXPECT_EQ(world.LoadSceneAsync(42), nullptr);
  EXPECT_EQ(capture.lines.size(), 3u);
  EXPECT_EQ(world.scenes().Resolve("1")->name, "One");
  EXPECT_EQ(world.scenes().Resolve("Zero")->number, 0);
  // "1" resolves by number, but text that merely starts with a number must not be taken as that
  // scene.
  EXPECT_EQ(world.scenes().Resolve("1x"), nullptr);
}

TEST(Scenes, BackgroundLoadParksAtNineTenthsUntilAllowed) {
  World world;
  RegisterFixtureScenes(world);
  world.LoadSceneNow(0);
  auto op = world.LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  // Set before the first frame runs, so that no frame finds activation allowed.
  op->allowSceneActivation = false;
  Step(world, 10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(world.activeScene().number, 0);
  EXPECT_NE(world.Find("ZeroThing"), nullptr);

  op->allowSceneActivation = true;
  world.Tick(testsupport::kFrame);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world.activeScene().number, 1);
  EXPECT_EQ(world.Find("ZeroThing"), nullptr);
}

namespace {
struct CountingSystem : engine::System {
  int fixedSteps = 0;
  int frames = 0;
  void FixedStep(World&, float) override { ++fixedSteps; }
  void Render(World&) override { ++frames; }
};
}  // namespace

TEST(Systems, OwnedSystemJoinsTheFrameLoopOnce) {
  World world;
  CountingSystem& s = world.GetOrCreateSystem<CountingSystem>();
  EXPECT_EQ(&world.GetOrCreateSystem<CountingSystem>(), &s);
  EXPECT_EQ(world.FindSystem<CountingSystem>(), &s);
  Step(world, 64);
  // 64 frames of 1/64 s make one second, which holds 50 fixed steps of 0.02 s. A system that
  // joined the loop twice would count 100 steps and 128 frames.
  EXPECT_EQ(s.fixedSteps, 50);
  EXPECT_EQ(s.frames, 64);
}

TEST(Systems, CurrentWorldSurvivesWorldsEndingOutOfOrder) {
  auto first = std::make_unique<World>();
  auto second = std::make_unique<World>();
  EXPECT_EQ(&World::Current(), second.get());
  first.reset();  // The older world ends first
  EXPECT_EQ(World::CurrentOrNull(), second.get());
  second.reset();
  World third;
  EXPECT_EQ(&World::Current(), &third);
}

namespace {

// Notes which world is current when it is destroyed.
class NotesCurrentWorld : public engine::Behaviour {
 public:
  explicit NotesCurrentWorld(World** out) : out_(out) {}
  void OnDestroy() override { *out_ = World::CurrentOrNull(); }

 private:
  World** out_;
};

}  // namespace

TEST(Systems, AnEndingWorldIsCurrentWhileItsObjectsEnd) {
  auto older = std::make_unique<World>();
  // Taken now because the owning pointer is null after the reset. The address is only compared
  // later, not followed.
  World* olderAddress = older.get();
  World* seen = nullptr;
  older->CreateObject("Noter")->AddComponent<NotesCurrentWorld>(&seen);
  World newer;
  older.reset();
  // The newer world was current when the reset began, so the older one must have made itself
  // current for its teardown and then given the place back.
  EXPECT_EQ(seen, olderAddress);
  EXPECT_EQ(World::CurrentOrNull(), &newer);
}

/*
 * Runs coroutines on a small behaviour and checks when the engine resumes them. The behaviour's
 * routines write to a shared log around a wait, so the order of the log's entries shows where in a
 * frame a routine went on. The tests start a routine, advance the world by fixed frames, and then
 * read the log or ask the returned handle whether it still runs. The later tests cover how
 * routines end with their owner and when a wait lets go of what it captured.
 */
#include <gtest/gtest.h>

#include "support/Fixtures.h"

using engine::Routine;
using engine::World;
using testsupport::kFrame;
using testsupport::Step;

namespace {

class Waiter : public engine::Behaviour {
 public:
  std::vector<std::string> log;
  bool flag = false;

  // "begin" is written before the first co_await, so a test can tell the part run inside
  // StartRoutine from the part resumed by a later frame.
  Routine GameWait(float s) {
    log.push_back("begin");
    co_await engine::WaitSeconds{s};
    log.push_back("game " + std::to_string(engine::Time::unscaledTime()));
  }
  Routine RealWait(float s) {
    co_await engine::WaitRealSeconds{s};
    log.push_back("real " + std::to_string(engine::Time::unscaledTime()));
  }
  Routine EndOfFrameWait() {
    co_await engine::EndOfFrame{};
    log.push_back("end of frame");
  }
  Routine UntilFlag() {
    // The condition captures the behaviour and reads its member afresh on a poll, so a test can
    // end the wait by setting flag from outside.
    co_await engine::WaitUntil{[this] { return flag; }};
    log.push_back("flag");
  }
  Routine Inner() {
    log.push_back("inner begin");
    co_await engine::NextFrame{};
    log.push_back("inner end");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer end");
  }
  // Has no end of its own, so only the engine can stop it. The wait inside the loop is essential:
  // the first segment runs within StartRoutine, which would otherwise never return.
  Routine Forever() {
    while (true) {
      co_await engine::NextFrame{};
      log.push_back("tick");
    }
  }
  void LateUpdate() override { log.push_back("late"); }
};

Waiter* MakeWaiter(World& world) { return world.CreateObject("W")->AddComponent<Waiter>(); }

}  // namespace

TEST(Routines, FirstSegmentRunsAtOnce) {
  World world;
  Waiter* w = MakeWaiter(world);
  w->StartRoutine(w->GameWait(1.0f));
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
}

TEST(Routines, GameTimeStretchesWithTimeScale) {
  struct Case {
    float scale;
    float wait;
    int framesUntilDone;  // 1/64 s frames; -1 for never
  };
  // At scale 0.5 a frame adds 1/128 s of game time, so a wait of 1 s takes 128 frames; at scale 2
  // it adds 1/32 s and takes 32. These fractions are exact in binary, so the frame count can be
  // compared exactly.
  const Case cases[] = {{1.0f, 1.0f, 64}, {0.5f, 1.0f, 128}, {2.0f, 1.0f, 32}, {0.0f, 1.0f, -1}};
  for (const Case& c : cases) {
    World world;
    world.time().timeScale = c.scale;
    Waiter* w = MakeWaiter(world);
    auto h = w->StartRoutine(w->GameWait(c.wait));
    int frames = 0;
    // The cap ends the loop for scale 0, where game time stands still. It lies well above 128, the
    // longest wait that does end.
    while (h.running() && frames < 1000) {
      world.Tick(kFrame);
      ++frames;
    }
    if (c.framesUntilDone < 0) {
      EXPECT_TRUE(h.running()) << "scale " << c.scale;
    } else {
      EXPECT_EQ(frames, c.framesUntilDone) << "scale " << c.scale;
    }
  }
}

TEST(Routines, RealTimeIgnoresTimeScale) {
  World world;
  world.time().timeScale = 0.0f;
  Waiter* w = MakeWaiter(world);
  auto h = w->StartRoutine(w->RealWait(0.5f));
  // 0.5 s is 32 frames of 1/64 s, so the wait must still hold after 31 and end on the next.
  Step(world, 31);
  EXPECT_TRUE(h.running());
  Step(world, 1);
  EXPECT_FALSE(h.running());
}

TEST(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  World world;
  Waiter* w = MakeWaiter(world);
  world.Tick(kFrame);
  // Drops what the first frame logged, so the comparison below sees one frame only.
  w->log.clear();
  w->StartRoutine(w->EndOfFrameWait());
  world.Tick(kFrame);
  EXPECT_EQ(w->log, (std::vector<std::string>{"late", "end of frame"}));
}

TEST(Routines, ConditionIsPolledOncePerFrame) {
  World world;
  Waiter* w = MakeWaiter(world);
  auto h = w->StartRoutine(w->UntilFlag());
  Step(world, 5);
  EXPECT_TRUE(h.running());
  w->flag = true;
  world.Tick(kFrame);
  EXPECT_FALSE(h.running());
}

TEST(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
  World world;
  Waiter* w = MakeWaiter(world);
  world.Tick(kFrame);
  w->log.clear();
  auto h = w->StartRoutine(w->Outer());
  EXPECT_EQ(w->log, (std::vector<std::string>{"inner begin"}));
  world.Tick(kFrame);
  EXPECT_FALSE(h.running());
  // One frame finishes both routines: Inner resumes and ends, and Outer goes on in that same
  // frame, ahead of LateUpdate.
  EXPECT_EQ(w->log, (std::vector<std::string>{"inner begin", "inner end", "outer end", "late"}));
}

TEST(Routines, StopWithTheirOwner) {
  World world;
  Waiter* w = MakeWaiter(world);
  auto h = w->StartRoutine(w->Forever());
  world.Tick(kFrame);
  w->gameObject()->SetActive(false);
  EXPECT_FALSE(h.running()) << "deactivating the owner's object stops its routines";
  // The owner must be active again before the second start, as an inactive one is refused.
  w->gameObject()->SetActive(true);
  auto again = w->StartRoutine(w->Forever());
  world.Destroy(w->gameObject());
  world.Tick(kFrame);
  EXPECT_FALSE(again.running());
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST(Routines, RefusedOnAnInactiveOwner) {
  World world;
  Waiter* w = MakeWaiter(world);
  w->gameObject()->SetActive(false);
  testsupport::LogCapture capture;
  auto h = w->StartRoutine(w->Forever());
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(capture.Contains("routine refused"));
}

namespace {
class SharedWaiter : public engine::Behaviour {
 public:
  bool done = false;
  Routine WaitOnShared(std::shared_ptr<bool> flag) {
    auto ready = [flag] { return *flag; };
    co_await engine::WaitUntil(ready);
    done = true;
  }
};
}  // namespace

TEST(Routines, ConditionMayOwnWhatItWatches) {
  World world;
  auto* w = world.CreateObject("S")->AddComponent<SharedWaiter>();
  auto flag = std::make_shared<bool>(false);
  w->StartRoutine(w->WaitOnShared(flag));
  Step(world, 3);
  *flag = true;
  Step(world, 1);
  EXPECT_TRUE(w->done);
  // The routine's parameter, its local lambda and the condition given to the wait all held the
  // flag. A count of 1 means that only the test's own pointer is left, so the coroutine's frame is
  // gone as well.
  EXPECT_EQ(flag.use_count(), 1) << "the condition is released once the wait is over";
}

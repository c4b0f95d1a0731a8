// What the frame's callbacks see when a component changes the world in the middle of them:
// objects activated, deactivated or destroyed, components enabled, disabled or added, and
// components that have only some of the callbacks.

#include <gtest/gtest.h>

#include <functional>

#include "support/Fixtures.h"

using engine::GameObject;
using engine::World;
using testsupport::Recorder;

namespace {

// Runs first in every frame and does one thing in its Update, once.
class Meddler : public engine::Behaviour {
 public:
  std::function<void()> act;
  int ExecutionOrder() const override { return -100; }
  void Update() override {
    if (act) act();
    act = nullptr;
  }
};

// Has a LateUpdate and nothing else.
class LateOnly : public engine::Behaviour {
 public:
  explicit LateOnly(std::vector<std::string>* out) : out_(out) {}
  void LateUpdate() override { out_->push_back("late:LateUpdate"); }

 private:
  std::vector<std::string>* out_;
};

}  // namespace

TEST(FramePhase, ChangesMadeDuringUpdateShowInTheSameFrame) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* change;
    std::function<void(World&, GameObject* target, std::vector<std::string>* log)> act;
    Lines frame;   // Logged in the frame of the change ("n:" for a component it adds)
    Lines next;    // And in the frame after
  };
  const Case cases[] = {
      {"target deactivated", [](World&, GameObject* t, Lines*) { t->SetActive(false); },
       {"t:FixedUpdate", "t:OnDisable"}, {}},
      {"target disabled", [](World&, GameObject* t, Lines*) { t->GetComponent<Recorder>()->SetEnabled(false); },
       {"t:FixedUpdate", "t:OnDisable"}, {}},
      {"target destroyed", [](World& w, GameObject* t, Lines*) { w.Destroy(t); },
       {"t:FixedUpdate", "t:OnDisable", "t:OnDestroy"}, {}},
      {"target destroyed at once", [](World& w, GameObject* t, Lines*) { w.DestroyImmediate(t); },
       {"t:FixedUpdate", "t:OnDisable", "t:OnDestroy"}, {}},
      {"component added to the target",
       [](World&, GameObject* t, Lines* log) { t->AddComponent<Recorder>(log, "n"); },
       {"t:FixedUpdate", "n:Awake", "n:OnEnable", "t:Update", "t:LateUpdate"},
       {"n:Start", "t:FixedUpdate", "n:FixedUpdate", "t:Update", "n:Update", "t:LateUpdate", "n:LateUpdate"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;   // Outlives the world, whose teardown still logs
    World world;
    auto* meddler = world.CreateObject("Meddler")->AddComponent<Meddler>();
    GameObject* target = world.CreateObject("Target");
    target->AddComponent<Recorder>(&log, "t");
    world.Tick(0.02f);
    log.clear();

    // Each frame of 0.02 s runs one fixed step, before Update.
    meddler->act = [&] { c.act(world, target, &log); };
    world.Tick(0.02f);
    EXPECT_EQ(log, c.frame) << c.change;
    log.clear();
    world.Tick(0.02f);
    EXPECT_EQ(log, c.next) << c.change;
  }
}

TEST(FramePhase, StartedComponentsActivatedDuringUpdateRunLaterCallbacks) {
  std::vector<std::string> log;   // Outlives the world, whose teardown still logs
  World world;
  auto* meddler = world.CreateObject("Meddler")->AddComponent<Meddler>();
  GameObject* sleeper = world.CreateObject("Sleeper");
  sleeper->AddComponent<Recorder>(&log, "s");
  GameObject* fresh = world.CreateObject("Fresh");
  fresh->SetActive(false);
  fresh->AddComponent<Recorder>(&log, "f");
  world.Tick(0.02f);   // The sleeper starts; the fresh one waits, never awoken
  sleeper->SetActive(false);
  world.Tick(0.02f);
  log.clear();

  meddler->act = [&] {
    sleeper->SetActive(true);
    fresh->SetActive(true);
  };
  world.Tick(0.02f);
  // The sleeper had started: it runs this frame's Update and LateUpdate. The fresh one wakes
  // now and starts with the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"s:OnEnable", "f:Awake", "f:OnEnable", "s:Update", "s:LateUpdate"}));
  log.clear();
  world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"f:Start", "s:FixedUpdate", "f:FixedUpdate", "s:Update", "f:Update",
                                           "s:LateUpdate", "f:LateUpdate"}));
}

TEST(FramePhase, ComponentsWithSomeCallbacksGetThoseEveryFrame) {
  std::vector<std::string> log;   // Outlives the world, whose teardown still logs
  World world;
  world.CreateObject("Late")->AddComponent<LateOnly>(&log);
  world.CreateObject("Plain")->AddComponent<engine::Behaviour>();
  world.CreateObject("Full")->AddComponent<Recorder>(&log, "r");
  for (int frame = 0; frame < 3; ++frame) {
    log.clear();
    world.Tick(0.02f);
    std::vector<std::string> want = {"r:FixedUpdate", "r:Update", "late:LateUpdate", "r:LateUpdate"};
    if (frame == 0) want.insert(want.begin(), "r:Start");
    EXPECT_EQ(log, want) << "frame " << frame;
  }
  // A frame with no fixed step still runs Update and LateUpdate.
  log.clear();
  world.Tick(0.001f);
  EXPECT_EQ(log, (std::vector<std::string>{"r:Update", "late:LateUpdate", "r:LateUpdate"}));
}

// Start runs for every component that can start when the frame begins, including one enabled
// by an earlier component's Start in the same frame; one that came before it waits a frame.
TEST(FramePhase, ComponentsEnabledByAStartStartInOrder) {
  class Enabler : public engine::Behaviour {
   public:
    std::vector<engine::Behaviour*> targets;
    std::vector<std::string>* out = nullptr;
    void Start() override {
      out->push_back("enabler:Start");
      for (auto* t : targets) t->SetEnabled(true);
    }
  };
  std::vector<std::string> log;   // Outlives the world, whose teardown still logs
  World world;
  auto* before = world.CreateObject("Before")->AddComponent<Recorder>(&log, "before");
  auto* enabler = world.CreateObject("Enabler")->AddComponent<Enabler>();
  auto* after = world.CreateObject("After")->AddComponent<Recorder>(&log, "after");
  before->SetEnabled(false);
  after->SetEnabled(false);
  enabler->out = &log;
  enabler->targets = {before, after};
  log.clear();
  world.Tick(0.001f);   // No fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"enabler:Start", "before:OnEnable", "after:OnEnable", "after:Start",
                                           "after:Update", "after:LateUpdate"}));
  log.clear();
  world.Tick(0.001f);
  EXPECT_EQ(log, (std::vector<std::string>{"before:Start", "before:Update", "after:Update", "before:LateUpdate",
                                           "after:LateUpdate"}));
}

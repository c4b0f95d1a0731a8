/*
 * Pins down when a World calls Awake, OnEnable, Start, the update callbacks and the teardown
 * callbacks, and what lookups and transforms return. Recorder components append "name:Callback"
 * lines to a log, and the tests compare it with the exact order expected, clearing it between
 * phases. Between BeginBuild and EndBuild callbacks are held back; otherwise activation runs Awake
 * and OnEnable at once, while Start waits for a Tick. The log is declared before the World,
 * because the World's teardown still writes to it.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "support/Fixtures.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using testsupport::Recorder;
using testsupport::Step;

namespace {

std::vector<std::string> Only(const std::vector<std::string>& lines, std::string_view suffix) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    // The length is tested first: for a line shorter than the suffix the unsigned subtraction
    // would wrap and compare would throw.
    if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(l);
  }
  return out;
}

// Looks up its partner in Awake: the partner must already exist when a batch is built.
class NeedsPartner : public engine::Behaviour {
 public:
  explicit NeedsPartner(std::vector<std::string>* out) : out_(out) {}
  void Awake() override {
    // Written to the same log as the partner's own lines, so the test also sees which of the two
    // woke first.
    out_->push_back(GetComponentInChildren<Recorder>(true) ? "partner found" : "partner missing");
  }
  std::vector<std::string>* out_;
};

}  // namespace

TEST(Lifecycle, BuiltSceneAwakesAllBeforeStartsAndRunsByExecutionOrder) {
  std::vector<std::string> log;  // Outlives the world, whose teardown still logs
  World world;
  world.BeginBuild();
  GameObject* a = world.CreateObject("A");
  a->AddComponent<Recorder>(&log, "a", 0);
  GameObject* b = world.CreateObject("B");
  b->AddComponent<Recorder>(&log, "b", -10);
  EXPECT_TRUE(log.empty()) << "no callback inside a build";
  world.EndBuild();
  // Awake and OnEnable run as a pair for each component in order of creation. The execution order
  // of -10 does not move b forward here; it does so from Start on.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));

  log.clear();
  world.Tick(0.02f);
  // Start before the fixed step; then every callback by execution order (b first).
  EXPECT_EQ(log, (std::vector<std::string>{"b:Start", "a:Start", "b:FixedUpdate", "a:FixedUpdate", "b:Update",
                                           "a:Update", "b:LateUpdate", "a:LateUpdate"}));
  log.clear();
  world.Tick(0.02f);
  EXPECT_TRUE(Only(log, ":Start").empty()) << "Start runs once";
}

TEST(Lifecycle, InactiveObjectIsAwokenOnlyWhenFirstActivated) {
  std::vector<std::string> log;  // Outlives the world, whose teardown still logs
  World world;
  GameObject* parent = world.CreateObject("Parent");
  // Switched off before the child exists, so the child's component is never active in the
  // hierarchy when it is added.
  parent->SetActive(false);
  GameObject* child = world.CreateObject("Child", &parent->transform());
  child->AddComponent<Recorder>(&log, "c");
  Step(world, 3);
  EXPECT_TRUE(log.empty());

  parent->SetActive(true);
  // Both callbacks run inside SetActive, with no Tick between.
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  log.clear();
  world.Tick(0.01f);
  EXPECT_EQ(Only(log, ":Start").size(), 1u);

  log.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"})) << "Awake and Start do not repeat";
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotStartedOrUpdated) {
  std::vector<std::string> log;  // Outlives the world, whose teardown still logs
  World world;
  world.BeginBuild();
  auto* r = world.CreateObject("A")->AddComponent<Recorder>(&log, "a");
  // Disabled while the build still holds callbacks back, so EndBuild wakes the component but skips
  // OnEnable.
  r->SetEnabled(false);
  world.EndBuild();
  Step(world, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake"}));
  r->SetEnabled(true);
  world.Tick(0.01f);
  // The log was not cleared, so it also shows that enabling does not repeat Awake. OnEnable comes
  // from SetEnabled, the rest from the Tick.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update",
                                           "a:LateUpdate"}));
}

TEST(Lifecycle, PrefabBuildsAsOneBatch) {
  std::vector<std::string> log;  // Outlives the world, whose teardown still logs
  World world;
  // The builder keeps a reference to the local log, so the Clear at the end must drop it before
  // the log goes away.
  engine::Prefabs::Register("Prefabs/Test/Pair", [&log](World& w) {
    GameObject* root = w.CreateObject("Pair");
    root->AddComponent<NeedsPartner>(&log);
    GameObject* child = w.CreateObject("Child", &root->transform());
    child->AddComponent<Recorder>(&log, "child");
    return root;
  });
  GameObject* pair = engine::Prefabs::Instantiate("Prefabs/Test/Pair");
  ASSERT_NE(pair, nullptr);
  // The root wakes first and already finds the child's component, which has not had its own Awake
  // yet. Without the batch the root would wake before the child was made.
  EXPECT_EQ(log, (std::vector<std::string>{"partner found", "child:Awake", "child:OnEnable"}));
  EXPECT_EQ(engine::Prefabs::Instantiate("Prefabs/Test/Missing"), nullptr);
  engine::Prefabs::Clear();
}

TEST(Lifecycle, DestroyedObjectReadsEmptyAtOnceAndIsTornDownAtFrameEnd) {
  std::vector<std::string> log;  // Outlives the world, whose teardown still logs
  World world;
  GameObject* obj = world.CreateObject("Doomed");
  Ref<Recorder> rec = obj->AddComponent<Recorder>(&log, "d");
  Ref<GameObject> handle = obj;
  // One frame runs first, so the component is awake and enabled and has an OnDisable to get when
  // it is torn down.
  world.Tick(0.01f);
  log.clear();

  // Destroy works in two steps: handles and Find lose the object at once, but its callbacks and
  // removal wait for the end of the next Tick.
  world.Destroy(obj);
  EXPECT_FALSE(handle) << "the handle reads empty in the same frame";
  EXPECT_FALSE(rec);
  EXPECT_EQ(world.Find("Doomed"), nullptr);
  EXPECT_TRUE(log.empty()) << "teardown waits for the end of the frame";

  world.Tick(0.01f);
  // No update lines appear: the doomed component is skipped for the whole frame before it is torn
  // down.
  EXPECT_EQ(log, (std::vector<std::string>{"d:OnDisable", "d:OnDestroy"}));
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, FindRules) {
  std::vector<std::string> log;
  World world;
  GameObject* canvas = world.CreateObject("Canvas");
  GameObject* settings = world.CreateObject("Settings", &canvas->transform());
  GameObject* consoles = world.CreateObject("Consoles", &settings->transform());
  consoles->tag = "Player";
  consoles->AddComponent<Recorder>(&log, "x");

  EXPECT_EQ(world.Find("Consoles"), consoles);
  // A name with slashes is followed from parent to child; a plain name is found at any depth.
  EXPECT_EQ(world.Find("Canvas/Settings/Consoles"), consoles);
  EXPECT_EQ(world.FindWithTag("Player"), consoles);
  EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr);

  // Only the middle object is switched off. Consoles keeps its own setting but counts as inactive
  // through its parent.
  settings->SetActive(false);
  EXPECT_EQ(world.Find("Consoles"), nullptr) << "find by name sees active objects only";
  EXPECT_EQ(world.Find("Canvas/Settings/Consoles"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  // Passing true takes in inactive objects as well.
  EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(canvas->transform().Find("Settings/Consoles"), &consoles->transform())
      << "a lookup among children sees inactive ones";
}

TEST(Lifecycle, TransformHierarchyComposesPoses) {
  World world;
  GameObject* parent = world.CreateObject("P");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(engine::Euler(0, 90, 0));
  GameObject* child = world.CreateObject("C", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // A positive yaw of 90 turns +z toward +x.
  engine::Vec3 p = child->transform().position();
  // The local offset (0, 0, 1) turns into (1, 0, 0), and with the parent at x = 10 the child
  // stands at (11, 0, 0).
  EXPECT_NEAR(p.x, 11.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  // To stay in place the local position has to change from (0, 0, 1) to (11, 0, 0), as there is no
  // parent left to add the rest.
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 11.0f, 1e-5f) << "world pose kept on re-parent";
  // Angles to a rotation and back: the three axes must come out in the same order and sign.
  engine::Vec3 e = engine::EulerAngles(engine::Euler(10, 20, 30));
  EXPECT_NEAR(e.x, 10.0f, 1e-3f);
  EXPECT_NEAR(e.y, 20.0f, 1e-3f);
  EXPECT_NEAR(e.z, 30.0f, 1e-3f);
}

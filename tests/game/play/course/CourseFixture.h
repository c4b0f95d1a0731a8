#pragma once
// Course elements in a running obstacle course: the scoring fixture's run (its points manager
// with a fake drift tick) whose player car is a small fixture car: a body without gravity, its
// counted collider "Collider" and wall collider "ColliderWall" tagged "Car", one wheel whose slip
// the test sets, and a driver that holds the car's speed in its own axes (and, when asked, its
// place) and turns it a few degrees every physics step.

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/play/ScoringFixture.h"
#include "game/play/course/prefabs/CoursePrefabs.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/wheel/Wheel.h"

namespace testsupport {

class CarDriver : public engine::Behaviour {
 public:
  engine::Vec3 localVelocity{0.0f};
  float yawPerStep = 0.0f;  // Degrees
  bool hold = false;
  engine::Vec3 holdAt{0.0f};
  float yaw = 0.0f;
  void FixedUpdate() override {
    yaw += yawPerStep;
    Apply();
  }
  void Apply() {
    engine::Quat q = engine::Euler(0.0f, yaw, 0.0f);
    auto* body = GetComponent<engine::Rigidbody>();
    if (hold) body->SetPosition(holdAt);
    body->SetRotation(q);
    body->SetVelocity(q * localVelocity);
  }
};

class CourseTest : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    game::Platform::Get()->Initialize(nullptr);  // The recording platform counts stats too
    game::CoursePrefabs::RegisterMaterials();
  }

  // The run, the car (at `at`) and its driver.
  FakeGymkhana* Run(engine::Vec3 at = engine::Vec3(0.0f, 0.0f, -40.0f)) {
    points = StartRun<FakeGymkhana>();
    world->BeginBuild();
    car = world->CreateObject("TestCar");
    car->transform().SetPosition(at);
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(1000.0f);
    for (auto [name, size, y] : {std::tuple{"Collider", engine::Vec3(1.6f, 0.8f, 3.0f), 0.0f},
                                 std::tuple{"ColliderWall", engine::Vec3(1.4f, 0.4f, 1.6f), 0.6f}}) {
      engine::GameObject* c = world->CreateObject(name, &car->transform());
      c->tag = "Car";
      c->transform().SetLocalPosition({0.0f, y, 0.0f});
      c->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
    axles = car->AddComponent<game::Axles>();
    wheel = world->CreateObject("Wheel", &car->transform())->AddComponent<game::Wheel>();
    driver = car->AddComponent<CarDriver>();
    world->EndBuild();
    axles->allWheels = {engine::Ref<game::Wheel>(wheel)};
    player->PlayerObject = car;
    return points;
  }

  // A course element from its prefab builder, at `at`.
  template <class Build>
  engine::GameObject* Element(const char* name, engine::Vec3 at, Build build) {
    world->BeginBuild();
    engine::GameObject* root = world->CreateObject(name);
    root->transform().SetPosition(at);
    build(*root);
    world->EndBuild();
    return root;
  }

  engine::Collider& Body() { return *car->transform().Find("Collider")->gameObject()->GetComponent<engine::Collider>(); }
  engine::Collider& Wall() { return *car->transform().Find("ColliderWall")->gameObject()->GetComponent<engine::Collider>(); }
  // The car still, at `at`, turned to `yaw`, its speed in its own axes `v`.
  void Place(engine::Vec3 at, engine::Vec3 v, float yaw = 0.0f) {
    driver->hold = true;
    driver->holdAt = at;
    driver->localVelocity = v;
    driver->yaw = yaw;
    driver->Apply();
  }
  // A collision of the car's collider with relative speed `speed`.
  engine::Collision Hit(float speed) {
    engine::Collision c;
    c.collider = &Body();
    c.gameObject = c.collider->gameObject();
    c.rigidbody = car->GetComponent<engine::Rigidbody>();
    c.relativeVelocity = {speed, 0.0f, 0.0f};
    return c;
  }
  // Runs `seconds` of frames.
  void Seconds(double seconds) { Step(*world, static_cast<int>(seconds * 64.0 + 0.5)); }
  int Notices(game::EventChallengeManager::Notice::Kind kind) {
    int n = 0;
    for (const auto& notice : game::EventChallengeManager::Instance()->notices) n += notice.kind == kind;
    return n;
  }
  const game::EventChallengeManager::Notice* LastNotice() {
    const auto& all = game::EventChallengeManager::Instance()->notices;
    return all.empty() ? nullptr : &all.back();
  }
  bool Playing(int effect) { return Sound(effect)->isPlaying(); }
  // The colour of an element's red target.
  engine::Vec4 TargetColour(engine::GameObject* root) {
    return root->transform().Find("Target")->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color;
  }
  static engine::Vec4 Red() { return engine::Materials::Find("Materials/Red")->color; }
  static engine::Vec4 White() { return engine::Materials::Find("Materials/white")->color; }

  FakeGymkhana* points = nullptr;
  engine::GameObject* car = nullptr;
  game::Axles* axles = nullptr;
  game::Wheel* wheel = nullptr;
  CarDriver* driver = nullptr;
};

}  // namespace testsupport

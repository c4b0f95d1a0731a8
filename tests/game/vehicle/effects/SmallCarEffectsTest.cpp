// The brake lamps' glow, the cockpit steering wheel and the blob shadow.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "game/vehicle/CarFixture.h"
#include "game/vehicle/effects/BlobShadowController.h"
#include "game/vehicle/effects/BrakeLights.h"
#include "game/vehicle/effects/SteeringWheel.h"
#include "support/Fixtures.h"

namespace {

using engine::Vec3;

// The test's controller holds its values: its own steps do not run.
testcar::ScriptedController* StillController(engine::World& world) {
  auto* c = world.CreateObject("Controller")->AddComponent<testcar::ScriptedController>();
  c->SetEnabled(false);
  return c;
}

// A frame can pass without a physics step, so this ticks until one has run. Tests that count steps
// rely on it.
void PhysicsStep(engine::World& world) {
  do {
    world.Tick(testsupport::kFrame);
  } while (world.time().fixedStepsThisFrame == 0);
}

// The lamp's value climbs by 0.2 a step from 0, so the first braked step writes 0.2 although the
// material stood at 1. It reaches 2, the start plus 1, at the tenth step.
TEST(BrakeLights, HeldBrakeRampsFromZeroToOneAboveTheStartInStepsOfAFifthAndStops) {
  engine::World world;
  world.MakeCurrent();
  testcar::ScriptedController* controller = StillController(world);
  auto material = std::make_shared<engine::Material>("Lamp");
  // Must be set before the build ends, because the lamp takes its start value from the material
  // then.
  material->SetFloat("_Intensity", 1.0f);
  world.BeginBuild();
  auto* lights = world.CreateObject("Car")->AddComponent<game::BrakeLights>();
  lights->brakeLights = material;
  world.EndBuild();
  lights->carController = controller;
  EXPECT_FLOAT_EQ(lights->startValue, 1.0f);
  // Released at first: nothing is written while the value sits below the start.
  PhysicsStep(world);
  EXPECT_FLOAT_EQ(material->GetFloat("_Intensity"), 1.0f);
  controller->brakeKey = true;
  std::vector<float> seen;
  for (int k = 0; k < 15; ++k) {  // 0.3 s
    PhysicsStep(world);
    seen.push_back(material->GetFloat("_Intensity"));
  }
  for (size_t k = 0; k < 10; ++k) EXPECT_NEAR(seen[k], 0.2f * static_cast<float>(k + 1), 1e-5f) << k;
  // It stops once at start + 1 (in whole steps, so it may pass it by less than one).
  EXPECT_GE(seen.back(), 2.0f - 1e-5f);
  EXPECT_LT(seen.back(), 2.2f);
  // Rounding can leave the tenth sum just under 2, which allows one step more. From the twelfth
  // step on the value must stand still.
  EXPECT_EQ(seen.back(), seen[11]);
  controller->brakeKey = false;
  for (int k = 0; k < 10; ++k) PhysicsStep(world);
  // Going down, the lamp stops in the step that reaches the start or passes it, so it ends between
  // 0.8 and 1. From 2.2 at most that takes six or seven of the ten steps.
  EXPECT_NEAR(material->GetFloat("_Intensity"), 1.0f, 0.2f + 1e-5f);
  EXPECT_LE(material->GetFloat("_Intensity"), 1.0f + 1e-5f);
}

// Full lock is 270 degrees, added to the rest angle of the chosen axis: 30 + 270 = 300, or 30 -
// 270 = -240 when inverted. Half lock the other way about y gives 20 - 135 = -115. The other two
// angles keep their rest values.
TEST(SteeringWheel, FullLockTurnsTheWheelByItsMaximumAboutTheChosenAxis) {
  struct Row {
    bool aroundY, inverted;
    float steering;
    Vec3 euler;  // Expected local angles from a rest of (10, 20, 30)
  } rows[] = {{false, false, 1.0f, {10.0f, 20.0f, 300.0f}},
              {false, true, 1.0f, {10.0f, 20.0f, -240.0f}},
              {true, false, -0.5f, {10.0f, -115.0f, 30.0f}},
              {true, true, 1.0f, {10.0f, -250.0f, 30.0f}}};
  for (const Row& r : rows) {
    engine::World world;
    world.MakeCurrent();
    testcar::ScriptedController* controller = StillController(world);
    engine::GameObject* o = world.CreateObject("SteeringWheel");
    o->transform().SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    auto* wheel = o->AddComponent<game::SteeringWheel>();
    wheel->rotateAroundY = r.aroundY;
    wheel->invertRotation = r.inverted;
    wheel->carController = controller;
    controller->steering = r.steering;
    testsupport::Step(world, 1);
    // A quaternion and its negative are the same rotation, so the absolute dot product is 1 when
    // the two agree. Comparing angles would fail on equal turns such as 300 and -60.
    float same = std::fabs(glm::dot(o->transform().localRotation(), engine::Euler(r.euler)));
    EXPECT_NEAR(same, 1.0f, 1e-5f) << r.aroundY << r.inverted;
    EXPECT_EQ(wheel->sign, r.inverted ? -1 : 1);
  }
}

// The car is pitched by 5 degrees as well as turned, so a shadow that simply took over its
// parent's rotation would fail: it must look straight down and follow the heading alone.
TEST(BlobShadow, StaysAboveItsParentLookingDownWithTheParentsForwardAsUp) {
  engine::World world;
  world.MakeCurrent();
  engine::GameObject* car = world.CreateObject("Car");
  engine::GameObject* shadow = world.CreateObject("BlobShadow", &car->transform());
  shadow->AddComponent<game::BlobShadowController>();
  car->transform().SetPosition({3.0f, 1.0f, -4.0f});
  car->transform().SetRotation(engine::Euler(5.0f, 30.0f, 0.0f));
  testsupport::Step(world, 1);
  const engine::Transform& t = shadow->transform();
  EXPECT_NEAR(glm::distance(t.position(), Vec3(3.0f, 1.0f + 8.246965f, -4.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(t.forward(), Vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-5f);
  // Its up is the parent's forward laid flat.
  Vec3 flat = car->transform().forward();
  // With the pitch removed the vector is shorter than 1, so it is normalised before the
  // comparison.
  flat.y = 0.0f;
  EXPECT_NEAR(glm::distance(t.up(), glm::normalize(flat)), 0.0f, 1e-5f);
}

}  // namespace

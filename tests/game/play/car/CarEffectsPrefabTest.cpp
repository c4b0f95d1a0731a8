// The effects every player car carries and how the car body wires them.

#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/play/car/CarFixture.h"
#include "game/play/effects/Smoke.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/body/CarRigBuilder.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/control/ForceFeedback.h"
#include "game/vehicle/effects/BlobShadowController.h"
#include "game/vehicle/effects/BrakeLights.h"
#include "game/vehicle/effects/Skidmarks.h"
#include "game/vehicle/effects/SteeringWheel.h"
#include "game/vehicle/wheel/Wheel.h"

namespace {

using CarEffectsPrefabTest = testsupport::CarTest;

TEST_F(CarEffectsPrefabTest, EveryCarCarriesItsEffectsWiredToItsParts) {
  for (int index = 0; index < game::PlayerManager::kNumCars; ++index) {
    engine::GameObject* car = game::PlayerCarPrefabs::Build(*world, index);
    ASSERT_NE(car, nullptr);
    testsupport::Step(*world, 2);
    auto* dynamics = car->GetComponent<game::CarDynamics>();
    // The skid marks left the car for the world and every wheel feeds them and their smoke.
    game::Skidmarks* marks = dynamics->skidmarks.get();
    ASSERT_NE(marks, nullptr) << index;
    EXPECT_EQ(marks->transform().parent(), nullptr);
    for (game::Wheel* w : car->GetComponentsInChildren<game::Wheel>(true)) {
      EXPECT_EQ(w->skidmarks.get(), marks);
      ASSERT_TRUE(w->skidSmoke);
      EXPECT_EQ(w->skidSmoke->transform().parent(), &marks->transform());
    }
    // The trails the quality settings and the ghost tint find, one per tyre.
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
      engine::Transform* t = car->transform().Find(std::string("Body/Wheels/") + wheel + "/Skidmarks");
      ASSERT_NE(t, nullptr) << wheel;
      EXPECT_NE(t->gameObject()->GetComponent<engine::TrailRenderer>(), nullptr) << wheel;
    }
    ASSERT_NE(car->transform().Find("CameraTarget"), nullptr);
    engine::Transform* smoke = car->transform().Find("Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_LT(smoke->localPosition().z, 0.0f);  // At the rear axle
    EXPECT_NE(smoke->gameObject()->GetComponent<game::Smoke>(), nullptr);
    // The brake lamps follow the active controller; each car has its own lamp paint.
    auto* lights = car->GetComponent<game::BrakeLights>();
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->carController.get(), dynamics->carController.get());
    EXPECT_FLOAT_EQ(lights->startValue, 0.3f);
    EXPECT_NE(car->transform().Find("BlobShadow")->gameObject()->GetComponent<game::BlobShadowController>(), nullptr);
    // The setup text's force-feedback section reached the car.
    ASSERT_NE(car->GetComponent<game::ForceFeedback>(), nullptr);
    EXPECT_TRUE(dynamics->enableForceFeedback) << index;
    EXPECT_EQ(car->GetComponent<game::ForceFeedback>()->clampValue, 20);
  }
  auto* a = game::PlayerCarPrefabs::Build(*world, 0)->GetComponent<game::BrakeLights>();
  auto* b = game::PlayerCarPrefabs::Build(*world, 0)->GetComponent<game::BrakeLights>();
  EXPECT_NE(a->brakeLights, b->brakeLights);
}

TEST_F(CarEffectsPrefabTest, TheCarBodyHandsItsControllerToTheSteeringWheel) {
  world->BeginBuild();
  engine::GameObject* root = world->CreateObject("Rig");
  engine::GameObject* cockpit = world->CreateObject("SteeringWheel", &root->transform());
  auto* wheel = cockpit->AddComponent<game::SteeringWheel>();
  game::CarRigBuilder::CreateNewCar(*world, root);
  world->EndBuild();
  auto* dynamics = root->GetComponent<game::CarDynamics>();
  EXPECT_EQ(dynamics->steeringWheel.get(), wheel);
  ASSERT_TRUE(dynamics->carController);
  EXPECT_EQ(wheel->carController.get(), dynamics->carController.get());
}

}  // namespace

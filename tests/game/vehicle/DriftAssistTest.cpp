// The drift assist at given slides and speeds: the centre of mass it lowers, the yaw torque it
// turns the steering into, the grip it adds and the counter-slide torque.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"
#include "game/vehicle/wheel/Wheel.h"
#include "support/Fixtures.h"

namespace {

constexpr float kYawInertia = 1700.0f;  // kg m^2

// A floating car body with four wheels whose slides the test sets, and the drift assist.
struct DriftCar {
  engine::World world;
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  game::CarDynamics* dynamics = nullptr;
  game::Arcader* arcader = nullptr;
  game::Wheel* wheels[4] = {};
  game::Axles* axles = nullptr;
  engine::GameObject* cog = nullptr;
  float steer = 0.0f;
  bool leftArrow = false;
  int stability = 5;

  DriftCar() {
    game::VehicleServicesWiring::Driven(
        [this] {
          game::ScriptedDriver d;
          d.steer = steer;
          return d;
        },
        [this](std::string_view key, int32_t def) { return key == "GAME_SETTINGS_STABILITY_ASSIST" ? stability : def; });
    game::VehicleServices::Get().arrowKey = [this](game::VehicleServices::Arrow a) {
      return a == game::VehicleServices::Arrow::Left && leftArrow;
    };
    world.BeginBuild();
    root = world.CreateObject("DriftCar");
    body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(1200.0f);
    body->SetInertiaTensor({1500.0f, kYawInertia, 500.0f});
    body->SetUseGravity(false);
    body->SetAngularDrag(0.0f);
    root->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.2f, 4.2f});
    cog = world.CreateObject("COG", &root->transform());
    dynamics = root->AddComponent<game::CarDynamics>();
    dynamics->controller = game::CarDynamics::Controller::external;
    dynamics->SetEnabled(false);
    axles = root->AddComponent<game::Axles>();
    for (int k = 0; k < 4; ++k) {
      wheels[k] = world.CreateObject("wheel" + std::to_string(k), &root->transform())->AddComponent<game::Wheel>();
      wheels[k]->wheelPos = static_cast<game::WheelPos>(k);
      wheels[k]->SetEnabled(false);
      wheels[k]->onGroundDown = true;
    }
    axles->frontAxle.leftWheel = wheels[0];
    axles->frontAxle.rightWheel = wheels[1];
    axles->rearAxle.leftWheel = wheels[2];
    axles->rearAxle.rightWheel = wheels[3];  // The axles fill their wheel lists in Awake
    arcader = root->AddComponent<game::Arcader>();
    world.EndBuild();
    // The car body's own step is off; the assist reads its links and centre of mass.
    dynamics->axles = axles;
    dynamics->centerOfMassObject = cog;
    dynamics->ylocalPosition = 0.1f;
    Step(0.0f);  // The body joins the physics world
  }
  ~DriftCar() { game::VehicleServices::Reset(); }

  void Slides(float a, float b, float c, float d) {
    float s[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) wheels[k]->lateralSlip = s[k];
  }
  // One physics step at a forward speed; returns the yaw torque it applied (N m).
  float Step(float forward) {
    body->SetVelocity({0.0f, 0.0f, forward});
    body->SetAngularVelocity(engine::Vec3(0.0f));
    do {
      world.Tick(testsupport::kFrame);
    } while (world.time().fixedStepsThisFrame == 0);
    return body->angularVelocity().y * kYawInertia / 0.02f;
  }
};

TEST(DriftAssist, IdleAtOrBelowTheMinimumSpeed) {
  DriftCar car;
  car.Slides(1, 1, 1, 1);
  car.steer = 1.0f;
  car.Step(20.0f);
  EXPECT_LT(car.cog->transform().localPosition().y, 0.0f);
  float torque = car.Step(35.0f / 3.6f);
  EXPECT_NEAR(torque, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(car.cog->transform().localPosition().y, 0.1f);
  EXPECT_FLOAT_EQ(car.body->centerOfMass().y, 0.1f);
  // Disabling the assist puts the centre of mass back too.
  car.Step(20.0f);
  car.arcader->SetEnabled(false);
  EXPECT_FLOAT_EQ(car.cog->transform().localPosition().y, 0.1f);
}

TEST(DriftAssist, LowersTheCentreOfMassWithTheSlide) {
  struct Case {
    float slides[4];
    float measure, drop;
  };
  // Overall strength 0.5 and helper strength 1: at most 0.35 x 0.5 = 0.175 m.
  const Case cases[] = {{{-3, 2, 1, 0}, -3, 0.175f}, {{2, 0, 0, 0}, 2, 0.175f}, {{0, 0, 1, 0}, 1, 0.175f},
                        {{0.2f, -0.5f, 0, 0}, -0.5f, 0.0875f}, {{0, 0, 0, 0}, 0, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.measure);
    DriftCar car;
    car.Slides(c.slides[0], c.slides[1], c.slides[2], c.slides[3]);
    car.Step(20.0f);
    EXPECT_FLOAT_EQ(car.arcader->lateralSlip, c.measure);
    EXPECT_NEAR(car.arcader->COGYShift, c.drop, 1e-6f);
    EXPECT_NEAR(car.cog->transform().localPosition().y, 0.1f - c.drop, 1e-6f);
    EXPECT_NEAR(car.body->centerOfMass().y, 0.1f - c.drop, 1e-6f);
  }
}

TEST(DriftAssist, TurnsSteeringIntoYawTorque) {
  struct Case {
    const char* name;
    float forward, steer;
    bool leftArrow, oneWheelUp;
    float torque;
  };
  const Case cases[] = {
      {"floor at 20 m/s", 20.0f, 1.0f, false, false, 3900.0f},
      {"full at 30 m/s", 30.0f, 1.0f, false, false, 5500.0f},
      {"capped above 30 m/s", 45.0f, -0.5f, false, false, -2750.0f},
      {"reversed when rolling back", -20.0f, 1.0f, false, false, -3900.0f},
      {"dead band", 30.0f, 0.05f, false, false, 0.0f},
      {"one wheel in the air", 30.0f, 1.0f, false, true, 0.0f},
      {"the left arrow wins over the action", 30.0f, 1.0f, true, false, -5500.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriftCar car;
    car.Slides(1, 1, 1, 1);  // Below the counter-slide threshold
    car.steer = c.steer;
    car.leftArrow = c.leftArrow;
    car.wheels[2]->onGroundDown = !c.oneWheelUp;
    EXPECT_NEAR(car.Step(c.forward), c.torque, 5.0f);
  }
}

// A car with a controller: the yaw torque follows the steering the controller hands the wheels
// (smoothed, limited by steer assistance), not the raw input or the arrow keys.
TEST(DriftAssist, TakesTheSteeringFromTheCarsController) {
  const struct {
    const char* name;
    float controllerSteering, rawSteer;
    bool leftArrow;
    float torque;
  } cases[] = {
      {"half the wheel, the key fully down", 0.5f, 1.0f, false, 2750.0f},
      {"the controller still centred on a tap", 0.05f, 1.0f, true, 0.0f},
      {"the controller's own direction", -1.0f, 1.0f, false, -5500.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DriftCar car;
    auto* controller = car.root->AddComponent<game::AxisCarController>();
    // The test sets what the controller hands on; its own step does not run.
    controller->SetEnabled(false);
    car.dynamics->carController = controller;
    controller->steering = c.controllerSteering;
    car.steer = c.rawSteer;
    car.leftArrow = c.leftArrow;
    car.Slides(1, 1, 1, 1);
    EXPECT_NEAR(car.Step(30.0f), c.torque, 5.0f);
  }
}

TEST(DriftAssist, AddsGripWithSlideAndSpeed) {
  DriftCar car;
  car.arcader->gripHelperStrength = 0.8f;
  car.Slides(0, 0.5f, 0, 0);
  car.Step(25.0f);  // 90 km/h
  for (game::Wheel* w : car.wheels) {
    EXPECT_FLOAT_EQ(w->gripSlip, 0.4f);
    EXPECT_NEAR(w->gripVelo, 0.8f * 0.8f * (90.0f - 35.0f) * 0.0015f, 1e-5f);
  }
  // Idle again: the wheels keep what they last received.
  car.Step(5.0f);
  EXPECT_FLOAT_EQ(car.wheels[0]->gripSlip, 0.4f);
}

TEST(DriftAssist, PushesOutOfADeepSlideByTheStabilitySetting) {
  struct Case {
    int setting;
    float slide, forward, torque;
  };
  const Case cases[] = {{5, 5.0f, 20.0f, -1350.0f}, {5, -5.0f, 20.0f, 1350.0f}, {10, 5.0f, 20.0f, -2700.0f},
                        {0, 5.0f, 20.0f, 0.0f},     {5, 4.0f, 20.0f, 0.0f},     {5, 5.0f, 6.9f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << " " << c.slide << " " << c.forward);
    DriftCar car;
    car.stability = c.setting;
    car.arcader->RefreshStabilityHelperStrength();
    car.Slides(0, 0, c.slide, 0);
    EXPECT_NEAR(car.Step(c.forward), c.torque, 5.0f);
  }
}

}  // namespace

#pragma once
// A small car for the vehicle tests: a rigid body with one box and no gravity, alone in its world
// (it keeps whatever velocity the test gives it), four wheels on two axles, a drivetrain, the car body's shared
// values and a controller whose inputs the test sets. The wheels' own ground step and the car
// body's step are not part of these tests (both are switched off): a test sets the wheels'
// contact and slip values and the car body's shared values directly.

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/setup/Setup.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"
#include "game/vehicle/wheel/Wheel.h"
#include "support/Fixtures.h"

namespace testcar {

// The car's inertia about its own axes (x pitch, y yaw, z roll), kg m^2.
inline constexpr engine::Vec3 kCarInertia{1500.0f, 1700.0f, 500.0f};
inline constexpr float kCarMass = 1200.0f;

struct Inputs {
  float throttle = 0.0f, brake = 0.0f, steer = 0.0f, handbrake = 0.0f, clutch = 0.0f;
  int gearChange = 0;  // Added to the current gear
};

class ScriptedController : public game::CarController {
 public:
  void GetInput(float& throttleOut, float& brakeOut, float& steerOut, float& handbrakeOut, float& clutchOut,
                int& targetGear) override {
    throttleOut = in.throttle;
    brakeOut = in.brake;
    steerOut = in.steer;
    handbrakeOut = in.handbrake;
    clutchOut = in.clutch;
    targetGear += in.gearChange;
    in.gearChange = 0;
  }
  Inputs in;
};

// Builds the car in one batch, so every part's creation step sees the others.
template <class Controller = ScriptedController>
struct Car {
  engine::World world;
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  game::CarDynamics* dynamics = nullptr;
  game::Axles* axles = nullptr;
  game::Drivetrain* drivetrain = nullptr;
  Controller* controller = nullptr;
  game::Wheel* wheels[4] = {};

  Car() {
    game::VehicleServicesWiring::Headless();
    world.BeginBuild();
    root = world.CreateObject("TestCar");
    body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(kCarMass);
    body->SetInertiaTensor(kCarInertia);
    body->SetUseGravity(false);
    body->SetAngularDrag(0.0f);
    root->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.2f, 4.2f});
    dynamics = root->AddComponent<game::CarDynamics>();
    dynamics->body = body;
    // The test's controller is the car's input source; the car body adds none of its own.
    dynamics->controller = game::CarDynamics::Controller::external;
    dynamics->SetEnabled(false);
    axles = root->AddComponent<game::Axles>();
    const char* names[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    for (int k = 0; k < 4; ++k) {
      engine::GameObject* object = world.CreateObject(names[k], &root->transform());
      game::Wheel* w = object->AddComponent<game::Wheel>();
      w->wheelPos = static_cast<game::WheelPos>(k);
      w->cardynamics = dynamics;
      w->axles = axles;
      w->body = body;
      w->myTransform = &object->transform();
      w->radiusLoaded = w->radius;
      w->rotationalInertia = 0.5f * w->mass * w->radius * w->radius;
      w->onGroundDown = true;
      w->SetEnabled(false);
      wheels[k] = w;
    }
    axles->frontAxle.leftWheel = wheels[0];
    axles->frontAxle.rightWheel = wheels[1];
    axles->rearAxle.leftWheel = wheels[2];
    axles->rearAxle.rightWheel = wheels[3];  // The axles fill their wheel lists in Awake
    drivetrain = root->AddComponent<game::Drivetrain>();
    controller = root->AddComponent<Controller>();
    dynamics->drivetrain = drivetrain;
    dynamics->carController = controller;
    dynamics->axles = axles;
    for (game::Wheel* w : wheels) w->drivetrain = drivetrain;
    world.EndBuild();
    for (game::Wheel* w : wheels) {
      game::CarDynamics::LoadTiresData(*w, w->IsFront() ? game::CarDynamics::Tires::competition_front
                                                         : game::CarDynamics::Tires::competition_rear);
    }
  }
  ~Car() { game::VehicleServices::Reset(); }

  // Runs frames of 1/64 s until one physics step has run (at most one runs per such frame).
  void PhysicsStep() {
    do {
      world.Tick(testsupport::kFrame);
    } while (world.time().fixedStepsThisFrame == 0);
  }
  void PhysicsSteps(int n) {
    for (int k = 0; k < n; ++k) PhysicsStep();
  }
  // The car moving straight ahead at `speed` m/s, as the car body would report it.
  void SetForwardSpeed(float speed) {
    body->SetVelocity(root->transform().forward() * speed);
    body->SetAngularVelocity(engine::Vectors::zero);
    dynamics->velo = std::fabs(speed);
  }
};

}  // namespace testcar

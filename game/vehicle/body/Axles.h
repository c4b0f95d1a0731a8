#pragma once
// The car's wheels by axle. `allWheels` lists the front wheels, then the rear wheels, then the
// other axles' wheels. The lists are filled when the component is created (SetWheels), so it must
// be created before the parts that read them (the car body, the controller, the drivetrain).

#include <vector>

#include "engine/core/Object.h"
#include "game/vehicle/body/CarDynamics.h"

namespace game {

class Wheel;

// One axle's wheels and the settings the car body pushes into them.
struct Axle {
  engine::Ref<Wheel> leftWheel, rightWheel;
  std::vector<engine::Ref<Wheel>> wheels;  // Present wheels, left first
  bool powered = false;                    // Driven by the engine
  float suspensionTravel = 0.2f;           // m
  float suspensionRate = 20000.0f;         // N/m
  float bumpRate = 4000.0f;                // N s/m
  float reboundRate = 4000.0f;             // N s/m
  float fastBumpFactor = 0.3f;             // Damper share above the transition speed
  float fastReboundFactor = 0.3f;
  float antiRollBarRate = 10000.0f;        // N/m
  float brakeFrictionTorque = 1500.0f;     // N m at full pedal
  float handbrakeFrictionTorque = 0.0f;    // N m at full lever
  float maxSteeringAngle = 0.0f;           // Degrees at full steering
  float forwardGripFactor = 1.0f;
  float sidewaysGripFactor = 1.0f;
  float camber = 0.0f;                     // Degrees, -10..10
  float deltaCamber = 0.0f, oldCamber = 0.0f;  // Degrees
  CarDynamics::Tires tires = CarDynamics::Tires::competition_front;
  float tiresPressure = 200.0f;            // kPa-like units
  float optimalTiresPressure = 200.0f;
};

class Axles : public engine::Behaviour {
 public:
  void Awake() override { SetWheels(); }
  void Start() override { CheckWheels(); }
  // Numbers the wheels by position, fills every axle's `wheels` (left first), clamps the
  // cambers to -10..10 and builds `otherWheels` and `allWheels`.
  void SetWheels();
  // Warns about the first of the four corner wheels that is not assigned.
  void CheckWheels();

  std::vector<engine::Ref<Wheel>> otherWheels;
  std::vector<engine::Ref<Wheel>> allWheels;  // Front, rear, then other wheels
  Axle frontAxle;
  Axle rearAxle;
  std::vector<Axle> otherAxles;
};

}  // namespace game

#pragma once
// On the car: a car that lies stuck off its wheels (on its side or its roof) and has come to rest
// for a second is put back on its wheels 0.5 m up, facing where it faced, its inputs cleared and
// its brake held. A car still moving, or standing on all its wheels, is left alone. Only the
// player car is reset: the ghost carries this component too.

#include "engine/core/Object.h"

namespace game {

class CarDynamics;
class AxisCarController;

class ResetCar : public engine::Behaviour {
 public:
  static constexpr float kStuckFor = 1.0f;   // s off the wheels at rest
  static constexpr float kAtRest = 1.0f;     // m/s, inclusive
  static constexpr float kLift = 0.5f;       // m
  static constexpr float kHeldBrake = 1000000.0f;  // The controller keeps its brake within 0..1

  void Update() override;

  engine::Ref<engine::GameObject> player;
  float timeSinceLastReset = 10.0f;
  float timeUpsideDown = 0.0f;
  bool startTimer = false;
  engine::Ref<CarDynamics> playerCarDynamics;
  engine::Ref<AxisCarController> playerAxisCarController;

 private:
  void Reset(engine::GameObject& car);
  bool warnedNoPlayer_ = false;
};

}  // namespace game

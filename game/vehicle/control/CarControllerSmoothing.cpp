// Smoothing of the driver's steering, throttle and brake.

#include <cmath>

#include "engine/core/Time.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/drivetrain/Drivetrain.h"

namespace game {

namespace {

// Moves `value` towards `target` at `up` per second upwards and `down` per second downwards,
// never past it.
void Approach(float& value, float target, float up, float down, float dt) {
  if (target > value) {
    value += up * dt;
    if (value > target) value = target;
  } else if (target < value) {
    value -= down * dt;
    if (value < target) value = target;
  }
}

}  // namespace

void CarController::SmoothSteer() {
  float dt = engine::Time::fixedDeltaTime();
  float target = steerInput;
  bool away = (target > steering && steering >= 0.0f) || (target < steering && steering <= 0.0f);
  float rate;
  if (away) {
    rate = 1.0f / (steerTime + veloSteerTime * velo);
  } else {
    rate = 1.0f / (steerReleaseTime + veloSteerReleaseTime * velo);
    // Counter-steering across the centre is quicker the further it goes.
    if (target * steering < 0.0f) {
      rate *= std::fabs(std::fabs(steering) - std::fabs(target)) * steerCorrectionFactor + 1.0f;
    }
  }
  Approach(steering, target, rate, rate, dt);
}

void CarController::smoothThrottle() {
  float dt = engine::Time::fixedDeltaTime();
  const Drivetrain* d = drivetrain.get();
  bool automaticShift = d && d->automatic && d->changingGear;
  if (throttleInput > 0.0f && !automaticShift) {
    Approach(throttle, throttleInput, 1.0f / throttleTime, 1.0f / throttleReleaseTime, dt);
  } else {
    // No floor here: the idle throttle lifts it again.
    throttle -= dt / throttleReleaseTime;
  }
}

void CarController::smoothBrakes() {
  float dt = engine::Time::fixedDeltaTime();
  if (brakeInput > 0.0f) {
    Approach(brake, brakeInput, 1.0f / brakesTime, 1.0f / brakesReleaseTime, dt);
  } else {
    brake -= dt / brakesReleaseTime;
  }
}

}  // namespace game

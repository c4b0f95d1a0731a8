// The driver aids: steer assistance, traction control, stability control and anti-lock brakes.

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

// Limits the steering by how far the tyres already slide sideways, faded in over the first
// second, then damps the change it made.
void CarController::SteerAssistance() {
  float dt = engine::Time::fixedDeltaTime();
  float avg = Wheel::Mean(allWheels, &Wheel::lateralSlip);
  maxSteer = std::clamp(1.0f - std::fabs(avg), -1.0f, 1.0f);
  if (steerTimer <= 1.0f) {
    steerTimer += dt;
    maxSteer = (1.0f - steerTimer) + steerTimer * maxSteer;
  }
  float old = steering;
  oldSteering = old;
  if (maxSteer > 0.0f) {
    steering = std::clamp(steering, -maxSteer, maxSteer);
  } else {
    // Beyond the limit: half of the excess, against the slide.
    steering = avg >= 0.0f ? 0.5f * maxSteer : -0.5f * maxSteer;
  }
  steeringVelo = steering - old;
  const CarDynamics* car = cardynamics.get();
  float scalar = car ? car->fixedTimeStepScalar : 1.0f;
  steering += dt * steeringVelo * scalar * -40.0f;
}

void CarController::DoTCS() {
  float m = 0.0f;
  if (const Drivetrain* d = drivetrain.get()) {
    for (const auto& ref : d->poweredWheels) {
      if (const Wheel* w = ref.get()) m = std::max(m, std::max(w->longitudinalSlip, std::fabs(w->lateralSlip)));
    }
  }
  float excess = m - TCSThreshold - externalTCSThreshold;
  if (excess > 1.0f) {
    float x = 2.0f - excess;
    if (x < 0.0f) {
      maxThrottle = 0.0f;
      TCSTriggered = true;
    } else if (x > 0.9f) {
      maxThrottle = 1.0f;
    } else {
      maxThrottle = x;
      TCSTriggered = true;
    }
  }
}

// Brakes the outer front wheel and closes the throttle when the car slides sideways.
void CarController::DoESP() {
  const engine::Rigidbody* b = body.get();
  if (!b || !myTransform) return;
  engine::Vec3 carUp = myTransform->up();
  engine::Vec3 v = b->velocity();
  v -= carUp * glm::dot(v, carUp);
  float length = glm::length(v);
  v = length > 0.00001f ? v / length : engine::Vectors::zero;
  if (velo <= 1.0f) {
    ESPTriggered = false;
    return;
  }
  // Positive when the car moves to the right of where it points.
  float angle = std::asin(std::clamp(glm::dot(glm::cross(myTransform->forward(), v), carUp), -1.0f, 1.0f));
  if (std::fabs(angle) <= 0.1f) return;
  const Drivetrain* d = drivetrain.get();
  float idle = d ? d->idlethrottle : 0.0f;
  Axles* a = axles.get();
  if (angle > 0.1f) {
    if (Wheel* w = a ? a->frontAxle.rightWheel.get() : nullptr) {
      w->brake = std::clamp(brake + std::fabs(angle) * ESPStrength, 0.0f, 1.0f);
    }
    maxThrottle = std::max(idle, maxThrottle - angle * ESPStrength);
  } else {
    if (Wheel* w = a ? a->frontAxle.leftWheel.get() : nullptr) {
      w->brake = std::clamp(brake + std::fabs(angle) * ESPStrength, 0.0f, 1.0f);
    }
    maxThrottle = std::max(idle, maxThrottle + angle * ESPStrength);
  }
  ESPTriggered = true;
}

// Releases each wheel that is locking; the flag tells of the last wheel.
void CarController::DoABS() {
  for (const auto& ref : allWheels) {
    Wheel* w = ref.get();
    if (!w) continue;
    if (-w->longitudinalSlip >= ABSThreshold + 1.0f) {
      w->brake = 0.0f;
      ABSTriggered = true;
    } else {
      w->brake = brake;
      ABSTriggered = false;
    }
  }
}

}  // namespace game

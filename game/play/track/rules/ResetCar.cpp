/*
 * Watches for a car that lies still off its wheels and rights it. Update finds the player car
 * first, then times how long it has been stuck, and Reset does the lifting once the time is full.
 */
#include "game/play/track/rules/ResetCar.h"

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/car/PlayerCar.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/control/AxisCarController.h"

namespace game {

void ResetCar::Update() {
  timeSinceLastReset += engine::Time::deltaTime();
  engine::GameObject* car = player.get();
  if (!car) {
    // Looked up again next frame.
    player = PlayerCar::Object();
    if (engine::GameObject* found = player.get()) {
      playerCarDynamics = found->GetComponent<CarDynamics>();
      playerAxisCarController = found->GetComponent<AxisCarController>();
    } else if (!warnedNoPlayer_) {
      BrimbleDebug::LogWarning("No player car: a stuck car is not put back on its wheels");
      warnedNoPlayer_ = true;
    }
    // The frame that finds the car does no timing; that starts on the next one.
    return;
  }
  // The ghost carries this too: only the player car's own one acts.
  if (car != gameObject()) return;
  engine::Rigidbody* body = PlayerCar::Body(car);
  CarDynamics* dynamics = playerCarDynamics.get();
  // Without its dynamics the car counts as on its wheels, so it is never reset.
  bool onWheels = dynamics ? dynamics->AllWheelsOnGround() : true;
  float speed = body ? glm::length(body->velocity()) : 0.0f;
  if (!onWheels && speed <= kAtRest) {
    startTimer = true;
    timeUpsideDown += engine::Time::deltaTime();
  } else {
    // The second must be unbroken: 0.9 s stuck, then one frame at 1.2 m/s, and the count starts
    // again from 0.
    startTimer = false;
    timeUpsideDown = 0.0f;
  }
  if (timeUpsideDown >= kStuckFor) {
    if (!body || !body->isKinematic()) Reset(*car);
    // Cleared even when a kinematic body blocked the reset, so the next try comes a full second
    // later.
    timeUpsideDown = 0.0f;
    startTimer = false;
  }
}

void ResetCar::Reset(engine::GameObject& car) {
  PlayerCar::PlaceUpright(car, car.transform().position() + engine::Vec3(0.0f, kLift, 0.0f));
  if (AxisCarController* controller = playerAxisCarController.get()) {
    controller->throttleInput = 0.0f;
    controller->brakeInput = 0.0f;
    controller->steerInput = 0.0f;
    controller->handbrakeInput = 0.0f;
    controller->clutchInput = 0.0f;
    controller->brake = kHeldBrake;
  }
}

}  // namespace game

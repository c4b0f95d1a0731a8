/*
 * Reads the car's velocity along its own x axis each frame and sets a fixed rumble strength while
 * the slide lasts; at or below the threshold it sets nothing, not even zero.
 */
#include "game/play/car/sensors/PlayerVibration.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/play/car/PlayerCar.h"

namespace game {

void PlayerVibration::Update() {
  engine::GameObject* car = PlayerCar::ObjectOrDriveScene();
  engine::Rigidbody* body = PlayerCar::Body(car);
  float sideways = 0.0f;
  if (car && body) {
    sideways = car->transform().InverseTransformDirection(body->velocity()).x;
  } else if (!warnedNoPlayer_) {
    // Logged once, for a missing car or a missing body; sideways stays 0 then, so nothing rumbles.
    BrimbleDebug::Log("player is null");
    warnedNoPlayer_ = true;
  }
  if (std::fabs(sideways) > kSlideSpeed) VibrationSingleton::SetRightMotorStrength(kStrength);
}

}  // namespace game

/*
 * Sets the wheel's local angle each frame from the steering input and the rest angle read in
 * Start.
 */
#include "game/vehicle/effects/SteeringWheel.h"

#include "game/vehicle/control/CarController.h"

namespace game {

void SteeringWheel::Start() {
  myTransform = &transform();
  engine::Vec3 e = myTransform->localEulerAngles();
  z = rotateAroundY ? e.y : e.z;
  if (invertRotation) sign = -1;
}

void SteeringWheel::Update() {
  const CarController* controller = carController.get();
  if (!controller || !myTransform) return;
  sign = invertRotation ? -1 : 1;
  // Measured from the rest angle, so turns don't accumulate: rest 10, steering 0.5 and 270 degrees
  // give 145.
  float angle = z + controller->steering * static_cast<float>(sign) * maxSteeringAngle;
  engine::Vec3 e = myTransform->localEulerAngles();
  (rotateAroundY ? e.y : e.z) = angle;
  myTransform->SetLocalEulerAngles(e);
}

}  // namespace game

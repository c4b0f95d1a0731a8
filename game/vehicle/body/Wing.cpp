/*
 * Turns the body's horizontal speed into drag and down force, recomputed each physics step from
 * the body and car that Awake looked up.
 */
#include "game/vehicle/body/Wing.h"

#include "engine/physics/Rigidbody.h"
#include "game/vehicle/body/CarDynamics.h"

namespace game {

void Wing::Awake() {
  myTransform = &transform();
  body = GetComponentInParent<engine::Rigidbody>();
  cardynamics = GetComponentInParent<CarDynamics>();
}

void Wing::FixedUpdate() {
  engine::Rigidbody* rb = body.get();
  if (!rb) return;
  const CarDynamics* cd = cardynamics.get();
  float airDensity = cd ? cd->airDensity : 1.2041f;
  engine::Vec3 v = rb->velocity();
  float q = v.x * v.x + v.z * v.z;
  // q is speed squared, so forces start above about 0.32 m/s; at 20 m/s the defaults give about 12
  // N each.
  if (q > 0.1f) {
    dragForce = 0.5f * airDensity * dragCoefficient * area * q;
    downForce = dragForce * static_cast<float>(angleOfAttack);
  } else {
    return;
  }
  engine::Vec3 at = myTransform->position();
  rb->AddForceAtPosition(-myTransform->up() * downForce, at);
  rb->AddForceAtPosition(-myTransform->forward() * dragForce, at);
}

}  // namespace game

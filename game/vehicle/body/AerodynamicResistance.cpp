/*
 * Computes air drag each physics step from the body's velocity and applies it as a force in the
 * opposite direction. At 30 m/s the default values give about 302 N.
 */
#include "game/vehicle/body/AerodynamicResistance.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/vehicle/body/CarDynamics.h"

namespace game {

void AerodynamicResistance::Awake() {
  body = GetComponent<engine::Rigidbody>();
  cardynamics = GetComponent<CarDynamics>();
}

void AerodynamicResistance::FixedUpdate() {
  engine::Rigidbody* rb = body.get();
  if (!rb) return;
  const CarDynamics* cd = cardynamics.get();
  float airDensity = cd ? cd->airDensity : 1.2041f;
  engine::Vec3 v = rb->velocity();
  float v2 = glm::dot(v, v);
  dragForce = v2 > 0.001f ? Cx * 0.5f * Area * airDensity * v2 : 0.0f;
  float speed = std::sqrt(v2);
  // Near standstill the direction is zero, which avoids dividing by a vanishing speed.
  engine::Vec3 direction = speed > 0.00001f ? v / speed : engine::Vec3(0.0f);
  rb->AddForce(-direction * dragForce);
}

}  // namespace game

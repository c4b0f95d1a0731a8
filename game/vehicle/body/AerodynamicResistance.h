#pragma once
// Air drag on the car body: a force against the body's velocity, at its centre of mass, that
// grows with the square of the speed (0.5 x Cx x Area x air density x v^2).

#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class CarDynamics;

class AerodynamicResistance : public engine::Behaviour {
 public:
  void Awake() override;
  void FixedUpdate() override;

  float Cx = 0.3f;           // Drag coefficient
  float Area = 1.858f;       // m^2, frontal area
  float dragForce = 0.0f;    // N, last physics step
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<CarDynamics> cardynamics;
};

}  // namespace game

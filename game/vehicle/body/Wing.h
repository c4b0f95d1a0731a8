#pragma once
// A wing on the car or one of its children: at the wing's own position it pushes the body down
// along the wing's up axis and back along its forward axis, both with the square of the
// horizontal speed. A negative angle of attack turns the down force into lift.
// Unused by the game: no car it builds carries a wing.

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class CarDynamics;

class Wing : public engine::Behaviour {
 public:
  void Awake() override;
  void FixedUpdate() override;

  float dragCoefficient = 0.05f;  // For the drag and the down force
  int32_t angleOfAttack = 1;      // Multiplier of the down force
  float area = 1.0f;              // m^2
  float downForce = 0.0f;         // N, last step that had speed
  float dragForce = 0.0f;         // N, last step that had speed
  engine::Ref<engine::Rigidbody> body;  // First body from the wing's object upwards
  engine::Transform* myTransform = nullptr;
  engine::Ref<CarDynamics> cardynamics;  // First one from the wing's object upwards
};

}  // namespace game

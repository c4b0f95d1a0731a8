#pragma once
// The cockpit steering wheel turns with the car's steering: full lock turns it by
// `maxSteeringAngle` degrees about its own z axis (or y) from where it rests.

#include <cstdint>

#include "engine/core/Object.h"

namespace game {

class CarController;

class SteeringWheel : public engine::Behaviour {
 public:
  float maxSteeringAngle = 270.0f;  // Degrees at full lock
  bool rotateAroundY = false;
  bool invertRotation = false;
  engine::Transform* myTransform = nullptr;
  engine::Ref<CarController> carController;  // Set by the car body with the active controller
  float z = 0.0f;                            // Degrees, the rest angle
  int32_t sign = 1;

  void Start() override;
  void Update() override;
};

}  // namespace game

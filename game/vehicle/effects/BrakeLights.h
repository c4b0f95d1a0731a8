#pragma once
// The brake lamps glow up while the brake is held and back down when it is let go, at 10 units
// of the material's "_Intensity" a second, from the material's own value to one above it.

#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace game {

class CarController;

class BrakeLights : public engine::Behaviour {
 public:
  static constexpr float kRampTime = 0.1f;  // s per unit of intensity

  engine::Ref<CarController> carController;      // Set again by the car body with the active one
  std::shared_ptr<engine::Material> brakeLights;  // The lamps' material, "_Intensity"
  float startValue = 0.0f;
  float intensityValue = 0.0f;

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game

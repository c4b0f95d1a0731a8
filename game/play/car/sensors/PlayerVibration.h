#pragma once
// On the car: a light right-motor rumble while the car slides sideways faster than 4 m/s.

#include "engine/core/Object.h"

namespace game {

class PlayerVibration : public engine::Behaviour {
 public:
  static constexpr float kSlideSpeed = 4.0f;   // m/s sideways, exclusive
  static constexpr float kStrength = 0.1f;

  void Update() override;
  engine::Ref<engine::GameObject> player;  // Not used: the player car is looked up each frame

 private:
  bool warnedNoPlayer_ = false;
};

}  // namespace game

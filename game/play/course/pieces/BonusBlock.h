#pragma once
// A block to smash through, once per scene load: it shows 100 times the multiplier that held
// before its own payment, pays 100 and rumbles the right motor (harder for a slow car).

#include <cstdint>

#include "engine/core/Object.h"

namespace game {

class BonusBlock : public engine::Behaviour {
 public:
  static constexpr int32_t POINTS = 100;
  static constexpr float kFastCar = 15.0f;  // m/s

  void OnTriggerEnter(engine::Collider& other) override;
  // The right motor's pulse for a car at `speed` m/s: seconds and strength.
  static void RumbleFor(float speed, float& seconds, float& strength);

  bool isActive = true;
};

}  // namespace game

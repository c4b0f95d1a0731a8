#pragma once
// A gong to hit: above 4 m/s it rings its bell, shows 10 and adds 10 straight to the run's total
// (no combo, no multiplier), at most once every 2 s.

#include <cstdint>

#include "engine/core/Object.h"

namespace game {

class Gong : public engine::Behaviour {
 public:
  static constexpr float TIME_BETWEEN_HITS = 2.0f;  // s
  static constexpr int32_t POINTS = 10;
  static constexpr float kHitSpeed = 4.0f;          // m/s relative, exclusive

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  float timeSinceLastHit = 0.0f;
  bool justHit = false;
  int32_t songIndex = 1;
};

}  // namespace game

#pragma once
// Two direct-award course objects: a bell to hit (10 points, at most once every 2 s) and a block
// to drive through (1 point, once). Both rumble the right pad motor, harder for a slow car.

#include <cstdint>

#include "engine/core/Object.h"

namespace game {

// The right motor's pulse of both objects for a car at `speed` m/s.
void ChallengeRumble(float speed);

class BellChallenge : public engine::Behaviour {
 public:
  static constexpr float TIME_BETWEEN_HITS = 2.0f;  // s
  static constexpr int32_t POINTS = 10;
  static constexpr float kHitSpeed = 1.0f;          // m/s relative, exclusive

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  float timeSinceLastHit = 0.0f;
  bool justHit = false;
  int32_t songIndex = 1;
};

class BlockChallenge : public engine::Behaviour {
 public:
  static constexpr int32_t POINTS = 1;

  void OnTriggerEnter(engine::Collider& other) override;

  bool isActive = true;
};

}  // namespace game

#pragma once
// The rules that end a run early with GameOver(false): a volume the player car must not enter,
// and a height the player car must not fall below. Both act only while the run is on (RUNNING,
// or PAUSED: the pause's slow motion still moves the car) with a level manager, and only for
// the player car: a knocked tyre in the volume, or a ghost resting far below, leave the run be.
// A replay's car ends nothing: the replay ends itself.

#include "engine/core/Object.h"

namespace game {

class GameOverOnOutOfBounds : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

// On the car.
class FallingOutOfLevel : public engine::Behaviour {
 public:
  static constexpr float kLowest = -150.0f;  // m
  void Update() override;
};

}  // namespace game

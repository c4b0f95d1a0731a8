#pragma once
// The overworld's spawn service: where the player's car enters the overworld (the one-shot return
// pose of the last event entry when one is stored, else the current world's spawn). The
// overworld scene carries it; for now it answers the pose it was given, and scenes without it
// answer no instance.

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace game {

class PlayerSpawnSingleton : public engine::Behaviour {
 public:
  // The service among the loaded objects, or nullptr when no scene carries one.
  static PlayerSpawnSingleton* instance();

  engine::Vec3 GetOverworldSpawnPosition() const { return spawnPosition; }
  engine::Quat GetOverworldSpawnRotation() const { return spawnRotation; }

  engine::Vec3 spawnPosition{0.0f};
  engine::Quat spawnRotation = engine::Identity();
};

}  // namespace game

#pragma once
// The root of every event scene. When the scene starts it builds the level manager for the
// saved game mode, sets the level type and counts the play statistics; each frame it updates
// the level manager. It starts before the scene's other components (the night lights need the
// car it spawns).

#include <memory>

#include "engine/core/Object.h"
#include "game/GameServices.h"
#include "game/play/session/LevelParts.h"

namespace game {

class LevelManager;

class GameEntryPoint : public engine::Behaviour {
 public:
  // The running level manager; empty outside events (cleared when the root is destroyed).
  static inline const WorldLocal<LevelManager*> levelManager;

  // The run starts: the player car's first-gear hold runs on the scene root.
  static void StartInFirstGearHack();

  int ExecutionOrder() const override { return -100; }
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // What the level manager is made of (tests put their own in before the scene starts).
  LevelParts parts = LevelParts::Defaults();

 private:
  std::unique_ptr<LevelManager> owned_;
};

}  // namespace game

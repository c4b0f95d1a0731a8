#pragma once
// The root of a scene that only drives a car (the drive-test scene): when the scene starts it
// makes the player car manager, which the follow camera and the rumble sensor fall back to when
// neither an event nor the overworld runs.

#include <memory>

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace game {

class PlayerManager;

class LoadingManager : public engine::Behaviour {
 public:
  // The running scene's manager; empty when no such scene runs (cleared when the root goes).
  static inline const WorldLocal<PlayerManager*> playerManager;

  int ExecutionOrder() const override { return -100; }
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<PlayerManager> owned_;
};

}  // namespace game

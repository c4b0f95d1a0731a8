/*
 * Picks the manager of the running drivable scene, and through it the car, asking afresh on each
 * call.
 */
#include "game/play/car/PlayerCarLookup.h"

#include "game/play/car/LoadingManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/progression/WorldManager.h"

namespace game {

// The first manager found wins even if it has no car yet, in which case Car returns nullptr rather
// than trying the next scene.
PlayerManager* PlayerCarLookup::Manager() {
  if (PlayerManager* overworld = WorldManager::playerManager) return overworld;
  if (LevelManager* level = GameEntryPoint::levelManager; level && level->playerManager) {
    return level->playerManager.get();
  }
  return LoadingManager::playerManager;
}

engine::GameObject* PlayerCarLookup::Car() {
  PlayerManager* manager = Manager();
  return manager ? manager->PlayerObject.get() : nullptr;
}

}  // namespace game

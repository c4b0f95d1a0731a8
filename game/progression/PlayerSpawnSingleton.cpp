/*
 * Searches the current world on each call, so without a world it answers nullptr.
 */
#include "game/progression/PlayerSpawnSingleton.h"

#include "engine/core/World.h"

namespace game {

PlayerSpawnSingleton* PlayerSpawnSingleton::instance() {
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->FindObjectOfType<PlayerSpawnSingleton>(true) : nullptr;
}

}  // namespace game

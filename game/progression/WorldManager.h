#pragma once
// What the rest of the game asks of the overworld root: whether the overworld is running. The
// root sets `playerManager` while the overworld scene runs and clears it when the scene ends, so
// it is empty in events and menus.

#include "game/GameServices.h"

namespace game {

class PlayerManager;

struct WorldManager {
  static inline const WorldLocal<PlayerManager*> playerManager;  // Set only while the overworld runs
};

}  // namespace game

#include "game/progression/CheatManager.h"

namespace game {

void CheatManager::ResetMainMenuCheats() { currentUnlockAllSequenceProgress = 0; }

void CheatManager::UpdateMainMenuCheats() {
  // A built-in sequence would be a key to every world in every copy of the game: none is read.
}

}  // namespace game

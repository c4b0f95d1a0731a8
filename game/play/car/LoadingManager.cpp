/*
 * Owns the drive-only scene's PlayerManager and publishes it through a shared pointer, which it
 * clears before the manager is freed.
 */
#include "game/play/car/LoadingManager.h"

#include "game/play/car/PlayerManager.h"

namespace game {

void LoadingManager::Start() {
  owned_ = std::make_unique<PlayerManager>();
  playerManager = owned_.get();
}

void LoadingManager::OnDestroy() {
  // A manager published since by another root is left in place.
  if (playerManager == owned_.get()) playerManager = nullptr;
  owned_.reset();
}

}  // namespace game

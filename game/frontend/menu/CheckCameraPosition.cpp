#include "game/frontend/menu/CheckCameraPosition.h"

#include "engine/core/World.h"
#include "game/frontend/menu/CameraMover.h"
#include "game/frontend/menu/MainMenuNavigation.h"
#include "game/frontend/menu/UIStateCache.h"

namespace game {

void CheckCameraPosition::Start() {
  CameraMover* mover = GetComponent<CameraMover>();
  if (!mover) mover = world().FindObjectOfType<CameraMover>();
  if (!mover) return;
  if (UIStateCache::SpawnInMainMenuEventList) {
    mover->StartCameraAtEventSelection();
    UIStateCache::SpawnInMainMenuEventList = false;
  } else {
    mover->StartCameraAtDefaultPosition();
  }
  // The flag outlives the scene: the page the menu opens on decides it afresh.
  MainMenuNavigation::IsInTopMainMenu = mover->currentTarget == CameraMover::Target::MainMenu;
}

}  // namespace game

/*
 * Turns the main page's button presses into camera moves, a scene fade and platform calls. The
 * moves to other pages get the camera mover through Mover, ask it for the move and clear
 * IsInTopMainMenu only when it accepts, so a refused move leaves the flag alone. Update reads that
 * flag to decide whether the cheat input is polled.
 */
#include "game/frontend/menu/MainMenuNavigation.h"

#include "engine/core/World.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/Platform.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/menu/CameraMover.h"
#include "game/frontend/menu/UIStateCache.h"
#include "game/progression/CheatManager.h"

namespace game {

CameraMover* MainMenuNavigation::Mover() {
  // The lookup is repeated on later calls for as long as it finds nothing, so callers must handle
  // null.
  if (!cameraMover) {
    if (engine::GameObject* camera = world().Find("Camera")) cameraMover = camera->GetComponent<CameraMover>();
  }
  return cameraMover.get();
}

void MainMenuNavigation::Start() {
  Mover();
  CheatManager::ResetMainMenuCheats();
  // The player watched a replay from the leaderboard page: back there.
  if (UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay) GoToLeaderboards();
}

void MainMenuNavigation::Update() {
  if (IsInTopMainMenu) CheatManager::UpdateMainMenuCheats();
}

void MainMenuNavigation::GoToSelectEvent() {
  if (CameraMover* m = Mover(); m && m->MoveToSelectEvent()) IsInTopMainMenu = false;
}

void MainMenuNavigation::GoToGarage() {
  if (CameraMover* m = Mover(); m && m->MoveToSelectCar()) IsInTopMainMenu = false;
}

void MainMenuNavigation::GoToSettings() {
  if (CameraMover* m = Mover(); m && m->MoveToSettings()) IsInTopMainMenu = false;
}

void MainMenuNavigation::GoToControls() {
  if (CameraMover* m = Mover(); m && m->MoveToControls()) IsInTopMainMenu = false;
}

void MainMenuNavigation::GoToCredits() {
  if (CameraMover* m = Mover(); m && m->MoveToCredits()) IsInTopMainMenu = false;
}

void MainMenuNavigation::GoToMainMenu() {
  if (CameraMover* m = Mover()) m->MoveToMainMenu();
  IsInTopMainMenu = true;
}

void MainMenuNavigation::GoToLeaderboards() {
  CameraMover* m = Mover();
  // A dropped move leaves the page closed: no flag, no fetch.
  if (!m || m->isAnimating) return;
  // Raised before the move and lowered again if the mover refuses, so a refused move does not
  // leave it set. Start reads it to come back to this page after a replay.
  UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay = true;
  if (!m->MoveToLeaderboards()) {
    UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay = false;
    return;
  }
  // The board is told only after the move is accepted; without a board the page still opens.
  if (LeaderboardScreenUpdater* board = LeaderboardScreenUpdater::Instance(true)) board->OnEnterScreen();
  IsInTopMainMenu = false;
}

void MainMenuNavigation::GoToOverworld() {
  BrimbleDebug::Log("Main menu: going to the overworld");
  AutoFade::LoadLevel(AutoFade::kOverworldScene, 0.9f, 1.0f, engine::Vec4(1.0f));
}

void MainMenuNavigation::GoToSignIn() {
  if (IPlatform* platform = Platform::Get()) platform->SignIn();
}

void MainMenuNavigation::ExitGame() {
  if (BrimbleSocial* social = BrimbleSocial::Instance()) social->ShowAchievements();
}

void MainMenuNavigation::TaskOnClick() { BrimbleDebug::Log("You have clicked the button!"); }

}  // namespace game

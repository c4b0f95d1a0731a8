#pragma once
// The main page's buttons: the camera to the other pages, the leaderboards, the overworld,
// sign-in and the store service's achievements screen. While the player is on the top page the
// developers' unlock input is read.

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace game {

class CameraMover;

class MainMenuNavigation : public engine::Behaviour {
 public:
  // The player is on the main menu's top page.
  static inline const WorldLocal<bool> IsInTopMainMenu{[] { return true; }};

  engine::Ref<CameraMover> cameraMover;

  // After the opening page is chosen, so a return to the leaderboards glides from there.
  int ExecutionOrder() const override { return 15; }
  void Start() override;
  void Update() override;

  void GoToSelectEvent();
  void GoToGarage();
  void GoToSettings();
  void GoToControls();
  void GoToCredits();
  void GoToMainMenu();
  void GoToLeaderboards();
  void GoToOverworld();
  void GoToSignIn();
  // Opens the store service's achievements screen; the program goes on.
  void ExitGame();
  void SignedInCheck() {}
  void TaskOnClick();

 private:
  CameraMover* Mover();
};

}  // namespace game

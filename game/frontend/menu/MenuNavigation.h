#pragma once
// The buttons of the menu's other pages: settings, controls, credits and the leaderboard page,
// and the garage scene's way back to the overworld. Each moves the main menu's camera
// (CameraMover on "Camera"), looked up again when it is missing.

#include "engine/core/Object.h"

namespace game {

class CameraMover;
class LeaderboardSelectOptions;

// Finds the camera mover of the scene when `cached` is empty.
CameraMover* FindCameraMover(engine::Ref<CameraMover>& cached, engine::World& world);

class SettingsMenuNavigation : public engine::Behaviour {
 public:
  engine::Ref<CameraMover> cameraMover;
  void GoToControls();
  void GoToAudio();
  void GoToGraphics();
  void GoToResetProgress();
  // Back to the main page; the rows saved what they changed already.
  void Save();
  // Saves, says so, and goes back to the main page.
  void Cancel();
  void GoToOverworld();
};

class ControlsMenuNavigation : public engine::Behaviour {
 public:
  engine::Ref<CameraMover> cameraMover;
  void GoToSettings();
  void GoToControls();
  void GoToViewControls();
  void GoToKeyboardControls();
  void GoToXboxController();
  void GoToPS4Controller();
  // Ends the program.
  void ExitGame();
};

class CreditsMenuNavigation : public engine::Behaviour {
 public:
  engine::Ref<CameraMover> cameraMover;
  void GoToMainMenu();
};

class LeaderboardMenuNavigation : public engine::Behaviour {
 public:
  engine::Ref<CameraMover> cameraMover;
  engine::Ref<LeaderboardSelectOptions> lso;  // The event page's track row
  void GoToMainMenu();
  void GoToChallenges();
  void GoToSelectEvent();
  void GoToSelectCar();
  // Opens the store service's own screen of the chosen track's board.
  void GoToLeaderboards();
};

// In the garage scene: cancel ("UICancel" of player 0, or Escape) drives back into the overworld.
class GarageMenuNavigation : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;
  void GoToFreeRoam();
};

}  // namespace game

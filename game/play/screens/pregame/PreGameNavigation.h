#pragma once
// The pre-game screen's actions bound to its buttons: the leaderboard, back to the pre-game
// page, leaving the event, and watching the run again.

#include "engine/core/Object.h"

namespace game {

class PreGameCameraMover;

class PreGameNavigation : public engine::Behaviour {
 public:
  engine::Ref<PreGameCameraMover> mover;

  void Awake() override;
  void Start() override;
  void GoToOverworld(bool isBackButton);
  // The store service's own screen of the event's board.
  void GoToLeaderboard();
  void GoToLeaderboardPostGame() { GoToLeaderboard(); }
  void GoToPreGame();
  void LoadReplay();
};

}  // namespace game

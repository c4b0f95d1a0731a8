#pragma once
// The event's pre-game and post-game screen, on the scene object "PreGame". For now it shows its
// navigation (a Play button, child "Navigation") and starts the run on Play; scores, rank,
// challenges, the ghost choice and the game-over sequence come with the screen itself.

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace game {

class PreGameScreen : public engine::Behaviour {
 public:
  // Set before a retry or restart reloads the event scene: Play then starts the run at once.
  static inline const WorldLocal<bool> IsReloadingEventScene;
  static inline const WorldLocal<bool> HasPlayedOneGame;
  static inline const WorldLocal<int> LastPlayScore;
  // Whenever an event is left.
  static void NotifyExitingEvent() { IsReloadingEventScene = false; }

  void Awake() override;
  // Shows or hides the navigation.
  virtual void ToggleNavigation(bool show);
  // The game-over sequence.
  virtual void OnGameOver();
  // Play: the countdown in PREGAME, or the run at once after a reload.
  void Play();

  bool navigationShown() const { return navigationShown_; }
  int gameOvers() const { return gameOvers_; }

 private:
  engine::Ref<engine::GameObject> navigation_;
  bool navigationShown_ = false;
  int gameOvers_ = 0;
};

}  // namespace game

#pragma once
// The event's pre-game and post-game screen, on the scene object "PreGame". For now it shows its
// navigation (child "Navigation": a Play button, and a Replay button after a run), starts the run
// on Play, fetches the personal-best ghost when the saved ghost choice is "Personal" and starts
// replay playback when the scene was loaded to watch a replay; scores, rank, challenges, the
// ghost row and the game-over sequence come with the screen itself.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/GameServices.h"
#include "game/frame/platform/Leaderboard.h"
#include "game/frame/platform/LeaderboardTypes.h"

namespace game {

class PreGameScreen : public engine::Behaviour {
 public:
  // Set before a retry or restart reloads the event scene: Play then starts the run at once.
  static inline const WorldLocal<bool> IsReloadingEventScene;
  static inline const WorldLocal<bool> HasPlayedOneGame;
  static inline const WorldLocal<int> LastPlayScore;
  // Whenever an event is left: the pending ghost and the last recording go too.
  static void NotifyExitingEvent();
  // The platform's answer to the ghost request: kept as the pending ghost when it is for the
  // event and ghost choice shown now.
  static void GhostFetched(Leaderboard leaderboard, LeaderboardTypes::GhostCarFilterType type,
                           const std::vector<uint8_t>& replayDataCompressed);

  void Awake() override;
  // Watches the replay when the scene was loaded for one; else asks for the ghost.
  void Start() override;
  // Shows or hides the navigation.
  virtual void ToggleNavigation(bool show);
  // The game-over sequence.
  virtual void OnGameOver();
  // Play: the countdown in PREGAME, or the run at once after a reload.
  void Play();
  // After a run: the event scene again, to watch the run.
  void LoadReplay();
  // Asks the platform for the ghost of the saved event and ghost choice, unless one is pending.
  void UpdateGhostData(bool forceDownload);

  bool navigationShown() const { return navigationShown_; }
  int gameOvers() const { return gameOvers_; }

 private:
  engine::Ref<engine::GameObject> navigation_;
  engine::Ref<engine::GameObject> playButton_;
  engine::Ref<engine::GameObject> replayButton_;
  bool navigationShown_ = false;
  int gameOvers_ = 0;
};

}  // namespace game

#pragma once
// The event's pre-game and post-game screen, on the scene object "PreGame". Before a run it
// shows the event's mode and track, the score line (last score, best, rank), the ghost choice
// and Play; Play starts the countdown (or, after a retry reload, the run at once). At game over
// it runs the game-over sequence (slow motion, the finished banner, a white flash) and comes
// back as the post-game screen with Retry, the replay and leaving. It also fetches the ghost for
// the next run and starts playback when the scene was loaded to watch a replay.
//
// It starts after the scene root (the level manager must exist when it starts).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/GameServices.h"
#include "game/frame/platform/Leaderboard.h"
#include "game/frame/platform/LeaderboardTypes.h"

namespace engine {
class BlurEffect;
class Text;
}  // namespace engine

namespace game {

class LeaderboardScreenUpdater;
class ShowGhostDownloadStatus;

class PreGameScreen : public engine::Behaviour {
 public:
  // Set before a retry or restart reloads the event scene: the new screen then starts the run
  // at once, with the pending ghost of the run before.
  static inline const WorldLocal<bool> IsReloadingEventScene;
  // A run was started since the event was entered: the screen shows its post-game look.
  static inline const WorldLocal<bool> HasPlayedOneGame;
  static inline const WorldLocal<int> LastPlayScore;
  static inline const WorldLocal<engine::Ref<ShowGhostDownloadStatus>> showGhostDownloadStatus;

  // Whenever an event is left: the statics, the pending ghost and the last recording reset, the
  // leaderboard page goes, and the game state is the one the program starts in (PREGAME), so
  // the menus' gated sounds play again.
  static void NotifyExitingEvent();
  static bool IsInPostGame() { return HasPlayedOneGame; }
  // The platform's answers to the ghost request.
  static void GhostFetched(Leaderboard leaderboard, LeaderboardTypes::GhostCarFilterType type,
                           const std::vector<uint8_t>& replayDataCompressed);
  static void GhostFetchFailed(const std::string& reason);
  // The score text: grouped thousands and " pts".
  static std::string ScoreLine(int32_t score);
  // The rank text of rank `r` among `n` entries; empty when the label stays as it is.
  static std::string RankLine(int32_t r, int32_t n);

  int ExecutionOrder() const override { return -50; }
  void Awake() override;
  void Start() override;
  void Update() override;

  // Play before a run, Retry after it.
  void Play();
  virtual void OnGameOver();
  // Shows or hides the navigation (pre-game or post-game look by HasPlayedOneGame).
  virtual void ToggleNavigation(bool show);
  void NotifyGhostUploaded() { UpdateGhostData(true); }
  void NextGhostFilter();
  void PrevGhostFilter();
  LeaderboardTypes::GhostCarFilterType GhostFilterCurrent() const { return ghostFilter; }
  void ShowPostGameUI() {}
  void UpdateGhostData(bool forceDownload);
  void SetScores();
  void SetInfo();
  void Refresh();

  bool navigationShown() const { return isActive; }
  int gameOvers() const { return gameOvers_; }

  engine::Ref<engine::Text> gameModeText, trackTitleText;
  engine::Ref<engine::GameObject> guiCamera;
  int32_t GlobalLeaderboardRank = 0;
  int32_t GlobalLeaderboardCount = 0;
  int32_t GlobalBestScore = 0;
  engine::Ref<LeaderboardScreenUpdater> leaderboard;
  engine::Ref<engine::Text> ScoreText, PersonalBestText, RankText;
  engine::Ref<engine::GameObject> PreGameNavigationObject, PostGameNavigationObject;
  engine::Ref<engine::GameObject> FirstSelectedObject, PostGameFirstSelectedObject;
  engine::Ref<engine::GameObject> WrongDirectionSystem, WrongDirectionWarningOverlay;
  bool isActive = false;
  LeaderboardTypes::GhostCarFilterType ghostFilter = LeaderboardTypes::GhostCarFilterType::None;
  engine::Ref<engine::BlurEffect> cameraBlur;
  Leaderboard currentLeaderboard = Leaderboard::Drift_Tutorial_1;

 private:
  engine::Routine RunCountdown();
  engine::Routine GameOverSequence();
  int gameOvers_ = 0;
};

}  // namespace game

#pragma once
// One run of an event: its car, HUD, score, keys and screens, updated every frame by game state,
// and the end of the run. The drift variant counts laps, the obstacle-course variant a clock.

#include <cstdint>
#include <memory>

#include "game/play/session/LevelParts.h"

namespace game {

class PlayerManager;
class ScoreHUD;
class PointsManager;
class GUI_InputManager;
class ScreenManager;

class LevelManager {
 public:
  virtual ~LevelManager();

  // Once per frame, from the scene root.
  virtual void Update();
  // Ends the run once: true when the event was finished (last lap, time limit).
  virtual void GameOver(bool finishedEvent);

  std::unique_ptr<PlayerManager> playerManager;
  std::unique_ptr<ScoreHUD> scoreHUD;
  std::unique_ptr<PointsManager> pointsManager;
  std::unique_ptr<GUI_InputManager> guiInputManager;
  std::unique_ptr<ScreenManager> screenManager;
  int32_t leaderboardEnum = 0;
  int32_t totalLaps = 0;
  int32_t currentLap = 0;
  bool ignoreDriftPoints = false;

 protected:
  LevelManager(const LevelParts& parts, bool driftPoints);
};

class DriftLevelManager final : public LevelManager {
 public:
  // Mountain and night events run one lap, drift events three.
  DriftLevelManager(bool isMtnDriftTrack, const LevelParts& parts = LevelParts::Defaults());
  void Update() override;
};

class GymkhanaLevelManager final : public LevelManager {
 public:
  GymkhanaLevelManager(bool isTutorialEvent, bool ignoreDriftPoints, const LevelParts& parts = LevelParts::Defaults());
  void Update() override;
  // Shows the remaining time, then counts the running clock and ends the run at the limit.
  void UpdateTime();

  float maxLevelDuration = 0.0f;
  float currentLevelDuration = 0.0f;
  float MAX_LEVEL_TIME_GYMKHANA = 0.0f;
  float MAX_LEVEL_TIME_TUTORIAL = 0.0f;

  // "m:ss" of a remaining time, rounded to the millisecond first; a time past the limit
  // shows 0:00.
  static std::string ClockText(double remainingSeconds);
};

// The tutorials' own end flag.
class TutorialLevelManager {
 public:
  void setGameOver() { isGameOver = true; }
  void Start() {}
  void Update() {}
  bool isGameOver = false;
};

}  // namespace game

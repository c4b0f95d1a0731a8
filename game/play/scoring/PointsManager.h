#pragma once
// The score of one run. Sliding the car sideways at speed pays points every frame into an open
// combo; course elements pay into the same combo; every payment can raise the multiplier. The
// combo is banked into the run's total, multiplied, after 6 s without points, at a crash with a
// multiplier above 1 and at game over. At game over the total becomes the personal best when it
// reaches it (with the run's replay written beside the save), and the score is reported.
//
// A paying tick adds its points to the combo twice (once through AddPoints, once at the end of
// the tick): stored bests and leaderboard scores rest on that, so it stays. Points depend on the
// frame time: a tick pays at most every 0.016 s.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/play/session/Manager.h"

namespace game {

class CarDynamics;
class CarController;
class DirectionChecker;
class ScoreHUD;

class PointsManager : public Manager {
 public:
  static constexpr int32_t MAX_MULTIPLIER = 99;
  static constexpr float TIME_FOR_POINTS_COOLDOWN_ON_EXPIRATION = 1.5f;  // s after a bank with no ticks
  static constexpr float kSpeedForPoints = 11.0f;    // m/s sideways, exclusive
  static constexpr float kForwardForPoints = 2.0f;   // m/s forward, exclusive
  static constexpr float kMinTickTime = 0.016f;      // s between paying ticks
  static constexpr float kSpinoutSpeed = -5.0f;      // m/s forward (backwards), exclusive
  static constexpr float kShakeAfter = 1.0f;         // s without points
  static constexpr float kExpireAfter = 6.0f;        // s without points
  static constexpr float kLongDrift = 10.0f;         // s of one drift
  static constexpr float kProgressSoundSpacing = 0.12f;  // s

  // What the tick reads of the player car.
  struct CarReading {
    bool found = false;
    engine::Vec3 localVelocity{0.0f};  // m/s in the car's axes: x sideways, z forward
    bool allWheelsOnGround = false;
    bool reverse = false;  // The car controller's automatic reverse
  };

  PointsManager();
  ~PointsManager() override;

  // Virtual operations in slot order.
  virtual void AddPoints(int32_t points);
  virtual void Crash();
  // The drift tick, once per running frame, with the frame's scaled time.
  virtual void Update();
  virtual bool CheckCorrectDirection() = 0;
  virtual void onGameOver();
  virtual void Reset();
  virtual void SetPersonalBest();
  virtual int32_t GetPersonalBest();

  int32_t GetMultiplier() const { return multiplier; }
  // Total + combo x multiplier, held at the largest int32.
  int32_t getTotalPointsIncludingCurrentCombo() const;
  // Combo x multiplier, held at the largest int32.
  int32_t CurrentComboValue() const;
  void DriftExpired();
  void ResetTimeSinceLastDrift();
  void UpdateTimeSinceLastDrift(float deltaTime);
  void UpdateProgressAudio(float deltaTime);
  void InitCarDynamics();
  // The drift tick with a given frame time.
  void Tick(float deltaTime);

  // The key of the run's board: its name and "_PB" ("Drift_Track_1_PB"); empty, with an error
  // logged, when the saved board is outside the 33 events.
  static std::string GetPersonalBestStringConstant();
  // The replay file beside it: data folder + "/" + key + "Replay.txt"; empty with the key.
  static std::string GetPersonalBestReplayPath();

  static void OnScoreUploaded(bool newBestScore);
  static void ScoreUploadFailed(const std::string& error);
  static void OnGhostUploaded();
  static void OnGhostUploadFailed(const std::string& error);

  int32_t currentPointsUpdate = 0;
  int32_t totalPoints = 0;
  int32_t currentBonus = 0;
  int32_t currentDriftPoints = 0;
  float timeSinceLastDrift = 0.0f;
  engine::Ref<CarDynamics> playerCarDynamics;
  int32_t multiplier = 1;
  float timeAccumulator = 0.0f;
  float currentDriftDuration = 0.0f;
  int32_t numDrifts = 0;
  int32_t numSpinouts = 0;
  bool spinningOut = false;
  int32_t NEXT_MULTIPLIER_THRESHOLD = 3000;
  float timeSinceLastProgressSound = 0.0f;
  float timeSinceLastCrash = 0.0f;

 protected:
  // The player car as the tick sees it (tests put a car of their own in).
  virtual CarReading ReadCar();

 private:
  void DriftLengthStep(float deltaTime);
  void SpinoutStep(const CarReading& car);
  static ScoreHUD* Hud();
  static void Unlock(const char* achievement);

  engine::Ref<CarController> playerCarController_;
  bool lookedUpCar_ = false;
};

// Drift, mountain and night events: a multiplier step of 2000, and drift points only while the
// car goes the right way round.
class DriftPointsManager : public PointsManager {
 public:
  DriftPointsManager();
  bool CheckCorrectDirection() override;
  engine::Ref<DirectionChecker> directionChecker;
};

// Obstacle courses and tutorials: a step of 3000 and no direction rule.
class GymkhanaPointsManager : public PointsManager {
 public:
  bool CheckCorrectDirection() override { return true; }
  void onGameOver() override;
};

}  // namespace game

/*
 * Scores sideways driving. Tick reads the car's velocity, pays points into an open combo and,
 * through AddPoints, raises the multiplier; a combo left unpaid for too long, a crash or the end
 * of the game banks it through DriftExpired, which multiplies it into totalPoints and starts a
 * pause in scoring. onGameOver banks first, then stores the personal best with its replay and
 * uploads the score. The HUD, platform and leaderboard page are optional: each is tested before
 * use.
 */
#include "game/play/scoring/PointsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/hints/HintManager.h"
#include "game/frame/platform/GameAchievementNames.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/hud/ScoreHUD.h"
#include "game/play/hud/ShakeText.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/play/track/DirectionChecker.h"
#include "game/progression/EventChallengeManager.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/control/CarController.h"

namespace game {

namespace {

// Kept as 64 bits so that sums and products are formed wide and clamped before they are narrowed.
constexpr int64_t kMaxPoints = std::numeric_limits<int32_t>::max();

// Scores only grow; a sum past the largest int32 stays there instead of wrapping negative.
int32_t Held(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMaxPoints)); }

// The cast checks no range, so a caller that builds a key or path from the result must test it
// first.
Leaderboard SavedBoard() {
  return static_cast<Leaderboard>(SaveGame::GetInt(PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 0));
}

}  // namespace

PointsManager::PointsManager() { Reset(); }

PointsManager::~PointsManager() = default;

// The multiplier starts at 1 because the banked value is a product. A timeSinceLastCrash of zero
// means no scoring pause is running.
void PointsManager::Reset() {
  currentPointsUpdate = 0;
  totalPoints = 0;
  currentBonus = 0;
  multiplier = 1;
  timeSinceLastProgressSound = 0.0f;
  timeSinceLastCrash = 0.0f;
  timeAccumulator = 0.0f;
}

ScoreHUD* PointsManager::Hud() {
  LevelManager* level = GameEntryPoint::levelManager;
  return level ? level->scoreHUD.get() : nullptr;
}

void PointsManager::Unlock(const char* achievement) {
  if (IPlatform* platform = Platform::Get()) platform->UnlockAchievement(achievement);
}

// What banking now would add: 3000 open points at x2 give 6000.
int32_t PointsManager::CurrentComboValue() const {
  return Held(static_cast<int64_t>(currentDriftPoints) * multiplier);
}

int32_t PointsManager::getTotalPointsIncludingCurrentCombo() const {
  return Held(static_cast<int64_t>(totalPoints) + CurrentComboValue());
}

void PointsManager::InitCarDynamics() {
  lookedUpCar_ = true;
  LevelManager* level = GameEntryPoint::levelManager;
  engine::GameObject* car = level && level->playerManager ? level->playerManager->PlayerObject.get() : nullptr;
  if (!car) return;
  playerCarDynamics = car->GetComponent<CarDynamics>();
  playerCarController_ = car->GetComponent<CarController>();
}

// Looks the car up again on each call until a CarDynamics is held, so a car that appears after the
// first tick is still found. Without the dynamics or a rigid body the reading keeps its defaults.
PointsManager::CarReading PointsManager::ReadCar() {
  if (!lookedUpCar_ || !playerCarDynamics) InitCarDynamics();
  CarReading reading;
  CarDynamics* dynamics = playerCarDynamics.get();
  if (!dynamics) return reading;
  engine::GameObject* car = dynamics->gameObject();
  auto* body = car->GetComponent<engine::Rigidbody>();
  if (!body) return reading;
  reading.found = true;
  // In the car's own axes z is speed along the car and x is speed across it, so the drift tests
  // don't depend on the heading.
  reading.localVelocity = car->transform().InverseTransformDirection(body->velocity());
  reading.allWheelsOnGround = dynamics->AllWheelsOnGround();
  if (CarController* controller = playerCarController_.get()) reading.reverse = controller->reverse;
  return reading;
}

void PointsManager::Update() { Tick(engine::Time::deltaTime()); }

void PointsManager::Tick(float deltaTime) {
  // Just after a bank nothing counts, not even the accumulator.
  if (timeSinceLastCrash > 0.0f) {
    // Despite its name this counts down: DriftExpired sets it to the length of the pause, and
    // scoring resumes on the tick after it reaches zero or less.
    timeSinceLastCrash -= deltaTime;
    return;
  }
  CarReading car = ReadCar();
  const engine::Vec3& v = car.localVelocity;
  // Cleared before any payment, because UpdateTimeSinceLastDrift takes a nonzero value to mean
  // that this tick paid.
  currentPointsUpdate = 0;
  if (CheckCorrectDirection() && v.z > kForwardForPoints && car.allWheelsOnGround) {
    float sideways = std::fabs(v.x);
    if (sideways > kSpeedForPoints && timeAccumulator >= kMinTickTime) {
      // Sideways speed times accumulated time is the sideways distance. A distance of 0.5 gives
      // 2.5, cut to 2, so 20 points; 0.1 gives 0, raised to 10; 3 gives 150, held to 100. The
      // upper bound matters because the accumulator also grows while the car isn't drifting, so
      // the first payment after a long straight could be huge.
      int32_t points = 10 * static_cast<int32_t>(std::trunc(5.0f * std::fabs(v.x * timeAccumulator)));
      points = std::clamp(points, 10, 100);
      currentPointsUpdate = points;
      UpdateProgressAudio(deltaTime);
      AddPoints(points);
      timeAccumulator = 0.0f;
      DriftLengthStep(deltaTime);
    } else if (sideways > kSpeedForPoints) {
      // Still sliding but too soon for the next payment: the drift goes on getting longer.
      DriftLengthStep(deltaTime);
    } else {
      // Zero ends the drift, so the next sideways tick is counted as a new one.
      currentDriftDuration = 0.0f;
    }
  } else {
    currentDriftDuration = 0.0f;
  }
  SpinoutStep(car);
  timeAccumulator += deltaTime;
  UpdateTimeSinceLastDrift(deltaTime);
  if (timeSinceLastDrift > kShakeAfter && currentDriftPoints > 0) {
    if (ScoreHUD* hud = Hud()) {
      if (ShakeText* shake = hud->pointsToAddShake.get()) shake->Shake(5.0f);
    }
  }
  if (timeSinceLastDrift > kExpireAfter && currentDriftPoints > 0) {
    DriftExpired();
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_MULTIPLIER_EXPIRED);
    return;
  }
  currentDriftPoints = Held(static_cast<int64_t>(currentDriftPoints) + currentPointsUpdate);
}

// The exact comparison with zero works because Tick ends a drift by assigning 0.0f. Past
// kLongDrift the unlock is requested again on each further tick of the drift.
void PointsManager::DriftLengthStep(float deltaTime) {
  if (currentDriftDuration == 0.0f) ++numDrifts;
  currentDriftDuration += deltaTime;
  if (currentDriftDuration > kLongDrift) Unlock(GameAchievementNames::TheLongDrift);
}

// Counts a spin once however many ticks it lasts: spinningOut stays set until the car's forward
// speed recovers or it is put in reverse. The fifth spin and each later one activate the hint.
void PointsManager::SpinoutStep(const CarReading& car) {
  if (car.localVelocity.z < kSpinoutSpeed && !car.reverse) {
    if (!spinningOut) {
      ++numSpinouts;
      if (engine::Application::isDebugBuild()) BrimbleDebug::Log("Spun out!");
      if (numSpinouts >= 5) HintManager::ActivateSpecialCircumstance(HintManager::HintSpecialType::Spinnouts);
    }
    spinningOut = true;
  } else {
    spinningOut = false;
  }
}

// Called only on ticks that pay, so the spacing adds up the time of those ticks and not the time
// between them.
void PointsManager::UpdateProgressAudio(float deltaTime) {
  timeSinceLastProgressSound += deltaTime;
  if (timeSinceLastProgressSound > kProgressSoundSpacing) {
    timeSinceLastProgressSound = 0.0f;
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_DRIFTING_POINTS);
  }
}

void PointsManager::ResetTimeSinceLastDrift() {
  timeSinceLastDrift = 0.0f;
  if (ScoreHUD* hud = Hud()) {
    if (ShakeText* shake = hud->pointsToAddShake.get()) shake->Cancel();
  }
}

void PointsManager::UpdateTimeSinceLastDrift(float deltaTime) {
  if (currentPointsUpdate != 0) {
    ResetTimeSinceLastDrift();
  } else {
    timeSinceLastDrift += deltaTime;
  }
}

// The threshold scales with the current multiplier. With a step of 2000, leaving x1 takes more
// than 2000 open points and leaving x2 more than 4000. The points must be added before that test
// so that this payment counts towards it.
void PointsManager::AddPoints(int32_t points) {
  if (points <= 0) return;
  currentDriftPoints = Held(static_cast<int64_t>(currentDriftPoints) + points);
  if (ScoreHUD* hud = Hud()) hud->AddPoints(points);
  ResetTimeSinceLastDrift();
  // One step per payment at most: a large award that passes several thresholds raises the
  // multiplier by one, and the next payment checks again.
  if (currentDriftPoints > static_cast<int64_t>(multiplier) * NEXT_MULTIPLIER_THRESHOLD && multiplier < MAX_MULTIPLIER) {
    ++multiplier;
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_MULTIPLIER_UP);
    if (multiplier > 14) Unlock(GameAchievementNames::MultiplierMaster);
  }
}

// The value is taken before the combo and multiplier are cleared. With no open points it banks
// zero and leaves the HUD alone, but still starts the pause.
void PointsManager::DriftExpired() {
  int32_t banked = CurrentComboValue();
  BrimbleDebug::Log("DRIFT EXPIRED {0}", banked);
  totalPoints = Held(static_cast<int64_t>(totalPoints) + banked);
  if (currentDriftPoints > 0) {
    if (ScoreHUD* hud = Hud()) hud->PointsExpired();
  }
  timeSinceLastCrash = TIME_FOR_POINTS_COOLDOWN_ON_EXPIRATION;
  currentDriftPoints = 0;
  timeSinceLastDrift = 0.0f;
  multiplier = 1;
}

void PointsManager::Crash() {
  // At x1 the combo stays open: only a raised multiplier is worth banking.
  if (currentDriftPoints > 0 && multiplier > 1) {
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_MULTIPLIER_EXPIRED);
    DriftExpired();
  }
  // Sent for every crash, whether or not a combo was banked.
  EventChallengeManager::Instance()->NotifyCrashed();
}

void PointsManager::onGameOver() {
  BrimbleDebug::Log("PointsManager.onGameOver.");
  if (ReplayManager::Instance().CurrentState() == ReplayManager::ReplayState::Playback) {
    BrimbleDebug::Log("Skipping onGameOver because we're in playback mode.");
    return;
  }
  // Must come before the personal best, the achievements and the upload, which all read
  // totalPoints; otherwise the combo still open at the end would be lost.
  DriftExpired();
  SetPersonalBest();
  // The tests are independent: a total of 2,500,000 unlocks all three, while exactly 500,000
  // unlocks none.
  if (totalPoints > 500000) Unlock(GameAchievementNames::GoodSkills);
  if (totalPoints > 1000000) Unlock(GameAchievementNames::MadSkills);
  if (totalPoints > 2000000) Unlock(GameAchievementNames::InsaneSkills);
  std::vector<uint8_t> replay = ReplayManager::Instance().GetlastReplayDataCompressed();
  LevelManager* level = GameEntryPoint::levelManager;
  Leaderboard board = level ? static_cast<Leaderboard>(level->leaderboardEnum) : SavedBoard();
  int32_t car = PlayerManager::GetCarConstant();
  if (engine::Application::isDebugBuild()) {
    std::string_view name = LeaderboardValueName(board);
    BrimbleDebug::Log("Submitting score to Leaderboard: {0}--- Score: {1} car: {2} replay bytes: {3}",
                      name.empty() ? std::string_view("(none)") : name, totalPoints, car, replay.size());
  }
  // The callbacks are bound to no PointsManager and use none of its fields, so a late answer
  // doesn't need this object.
  if (IPlatform* platform = Platform::Get()) {
    platform->UploadScore(board, totalPoints, {car}, replay, &PointsManager::OnScoreUploaded,
                          &PointsManager::ScoreUploadFailed, &PointsManager::OnGhostUploaded,
                          &PointsManager::OnGhostUploadFailed);
  }
}

// An empty string means that no valid board is saved; callers must check for it before using the
// key.
std::string PointsManager::GetPersonalBestStringConstant() {
  Leaderboard board = SavedBoard();
  // The saved number is outside input: only the name table names a key or a file.
  if (!IsValidLeaderboard(board)) return {};
  return std::string(LeaderboardValueName(board)) + "_PB";
}

std::string PointsManager::GetPersonalBestReplayPath() {
  std::string key = GetPersonalBestStringConstant();
  if (key.empty()) return {};
  return engine::Application::persistentDataPath().string() + "/" + key + "Replay.txt";
}

// The result includes the running total, so it rises during a run that beats the earlier best.
int32_t PointsManager::GetPersonalBest() {
  std::string key = GetPersonalBestStringConstant();
  int32_t stored = key.empty() ? 0 : SaveGame::GetInt(key, 0);
  int32_t cached = LeaderboardScreenUpdater::Instance() ? LeaderboardScreenUpdater::GetBestScore(SavedBoard()) : 0;
  int32_t best = std::max({stored, cached, totalPoints});
  // Only a best the store service already knows is written here: the running total reaches the
  // key at game over, together with its replay file, or not at all.
  if (!key.empty() && cached > stored) SaveGame::SetInt(key, cached);
  return best > 0 ? best : stored;
}

void PointsManager::SetPersonalBest() {
  // GetPersonalBest already counts totalPoints, so this leaves only when an earlier best is
  // higher. With 5000 stored and no higher cached score, a total of 4000 returns here, while 7000
  // compares equal to itself and is saved. A tie is saved too, and replaces the replay.
  if (totalPoints < GetPersonalBest()) return;
  std::string key = GetPersonalBestStringConstant();
  if (key.empty()) {
    BrimbleDebug::LogError("The saved leaderboard {0} is no event: no personal best is kept",
                           SaveGame::GetInt(PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 0));
    return;
  }
  SaveGame::SetInt(key, totalPoints);
  std::vector<uint8_t> replay = ReplayManager::Instance().GetlastReplayDataCompressed();
  // Without replay data the new best is still stored and any earlier replay file stays.
  if (!replay.empty()) {
    std::string path = GetPersonalBestReplayPath();
    BrimbleDebug::Log("Write: " + path);
    // A failed write leaves the earlier file whole; the key keeps the new best.
    if (!engine::Files::WriteAtomically(path, engine::Base64::Encode(replay))) {
      BrimbleDebug::LogError("The personal-best replay {0} could not be written: the earlier file is kept", path);
    }
  }
  SaveGame::Save();
  BrimbleDebug::Log("PR saved***********************");
}

void PointsManager::OnScoreUploaded(bool newBestScore) {
  if (LeaderboardScreenUpdater* page = LeaderboardScreenUpdater::Instance()) page->OnScoreUploaded(newBestScore);
}

void PointsManager::ScoreUploadFailed(const std::string& error) {
  BrimbleDebug::LogWarning("Couldn't upload score. Error: " + error);
  // A failed score upload is shown to the player; a failed ghost upload is only passed to the
  // leaderboard page.
  GameMessageDisplay::AddMessage("Couldn't upload score:\n" + error);
}

void PointsManager::OnGhostUploaded() {
  if (LeaderboardScreenUpdater* page = LeaderboardScreenUpdater::Instance()) page->OnGhostUploaded();
}

void PointsManager::OnGhostUploadFailed(const std::string& error) {
  if (LeaderboardScreenUpdater* page = LeaderboardScreenUpdater::Instance()) page->OnGhostUploadFailed(error);
}

DriftPointsManager::DriftPointsManager() {
  if (engine::World* world = engine::World::CurrentOrNull()) {
    if (engine::GameObject* waypoints = world->Find("Waypoints")) directionChecker = waypoints->GetComponent<DirectionChecker>();
  }
  // Open points needed per multiplier step: at x3 the combo must pass 6000 to reach x4.
  NEXT_MULTIPLIER_THRESHOLD = 2000;
}

// Reads the state shared by the DirectionChecker class, not the component found in the
// constructor.
bool DriftPointsManager::CheckCorrectDirection() {
  // Scenes without a checker read the right way.
  return DirectionChecker::state == DirectionChecker::CORRECT_DIRECTION;
}

void GymkhanaPointsManager::onGameOver() {
  BrimbleDebug::Log("STATS SET");
  PointsManager::onGameOver();
}

}  // namespace game

/*
 * Drives one event: the base class builds the parts, updates those the current GameStates value
 * calls for and ends the run, while the subclasses add a lap display or a countdown clock.
 * GameEntryPoint calls Update once a frame, and the state may change inside that call. GameOver
 * tells the challenges, points, pre-game screen and replay manager, in that order.
 */
#include "game/play/session/LevelManager.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/text/Localization.h"
#include "game/play/GameStates.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/hud/ScoreHUD.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/session/GUI_InputManager.h"
#include "game/play/session/ScreenManager.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

LevelManager::LevelManager(const LevelParts& parts, bool driftPoints) {
  playerManager = parts.playerManager();
  guiInputManager = parts.guiInputManager();
  scoreHUD = parts.scoreHUD();
  // A scene loaded for a replay keeps its state; any other leftover, such as RUNNING after a
  // restart, goes back to PREGAME.
  if (GameStates::currentState != GameStates::REPLAY) GameStates::currentState = GameStates::PREGAME;
  leaderboardEnum = SaveGame::GetInt(PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 0);
  pointsManager = parts.pointsManager(driftPoints);
  screenManager = parts.screenManager(playerManager.get());
}

LevelManager::~LevelManager() = default;

void LevelManager::Update() {
  switch (GameStates::currentState) {
    case GameStates::PREGAME:
    case GameStates::COUNTDOWN:
      screenManager->Update();
      playerManager->MakeKinematic();
      break;
    case GameStates::RUNNING:
      playerManager->Update();
      scoreHUD->Update();
      if (!ignoreDriftPoints) pointsManager->Update();
      screenManager->Update();
      // Runs last, since the keys can pause or end the run; the parts above have had their update
      // by then.
      guiInputManager->Update();
      break;
    case GameStates::PAUSED:
      guiInputManager->Update();
      screenManager->Update();
      break;
    case GameStates::GAME_OVER:
    case GameStates::REPLAY:
      screenManager->Update();
      break;
  }
}

void LevelManager::GameOver(bool finishedEvent) {
  // The first call wins, so the parts below are told of one ending per run.
  if (GameStates::currentState == GameStates::GAME_OVER) return;
  // The challenges judge the run while it still reads as running (or paused, or a replay).
  EventChallengeManager::Instance()->NotifyEventEnded(finishedEvent);
  GameStates::currentState = GameStates::GAME_OVER;
  pointsManager->onGameOver();
  if (PreGameScreen* pregame = screenManager->pregameScreen.get()) pregame->OnGameOver();
  // True even for an unfinished event; the restart key passes false instead.
  ReplayManager::Instance().NotifyEventEnded(true);
}

DriftLevelManager::DriftLevelManager(bool isMtnDriftTrack, const LevelParts& parts) : LevelManager(parts, true) {
  currentLap = 1;
  // Mountain and night events have one lap, so the HUD starts at 1|1, against 1|3 on a drift
  // track.
  totalLaps = isMtnDriftTrack ? 1 : 3;
}

void DriftLevelManager::Update() {
  LevelManager::Update();
  scoreHUD->SetLapsAndTimeLabel(Localization::getString("txt_lap1"));
  scoreHUD->UpdateLapsTimeText(fmt::format("{}|{}", currentLap, totalLaps));
}

GymkhanaLevelManager::GymkhanaLevelManager(bool isTutorialEvent, bool ignoreDrift, const LevelParts& parts)
    : LevelManager(parts, false) {
  MAX_LEVEL_TIME_GYMKHANA = 120.0f;
  MAX_LEVEL_TIME_TUTORIAL = 60.0f;
  currentLevelDuration = 0.0f;
  maxLevelDuration = isTutorialEvent ? MAX_LEVEL_TIME_TUTORIAL : MAX_LEVEL_TIME_GYMKHANA;
  ignoreDriftPoints = ignoreDrift;
}

void GymkhanaLevelManager::Update() {
  LevelManager::Update();
  UpdateTime();
}

std::string GymkhanaLevelManager::ClockText(double remainingSeconds) {
  // Rounds to whole milliseconds, then cuts to whole seconds: 65.25 gives 65250 ms and "1:05",
  // while 59.9999 rounds up to 60000 ms and reads "1:00".
  double ms = std::round(remainingSeconds * 1000.0);
  // Written as a negation so that NaN, for which the comparison is false, also ends here and does
  // not reach the integer cast.
  if (!(ms > 0.0)) return "0:00";
  auto totalMs = static_cast<long long>(ms);
  long long minutes = totalMs / 60000;
  long long seconds = (totalMs % 60000) / 1000;
  return fmt::format("{}:{:02}", minutes, seconds);
}

void GymkhanaLevelManager::UpdateTime() {
  scoreHUD->UpdateLapsTimeText(ClockText(static_cast<double>(maxLevelDuration) - currentLevelDuration));
  scoreHUD->SetLapsAndTimeLabel(Localization::getString("txt_time"));
  // The clock stands still outside RUNNING, but the text above is refreshed in every state.
  if (GameStates::currentState != GameStates::RUNNING) return;
  currentLevelDuration += engine::Time::deltaTime();
  if (currentLevelDuration >= maxLevelDuration && GameStates::currentState != GameStates::GAME_OVER) {
    BrimbleDebug::Log("game over");
    GameOver(true);
  }
}

}  // namespace game

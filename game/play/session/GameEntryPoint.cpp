/*
 * Turns the saved mode into a running level manager. Start looks the mode name up in a table,
 * builds the matching manager from the replaceable parts, publishes it through the shared
 * levelManager pointer and sets the level type; Update and OnDestroy then act on the manager this
 * root owns. The scene's initializer must have written the mode before Start runs. A replay
 * playback builds its manager the same way but adds nothing to the statistics.
 */
#include "game/play/session/GameEntryPoint.h"

#include <string_view>

#include "engine/core/World.h"

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/session/LevelData.h"
#include "game/play/session/LevelManager.h"
#include "game/play/session/LevelTypeStates.h"

namespace game {

namespace {

struct ModeRow {
  std::string_view mode;
  const char* banner;
  LevelTypeStates::CURRENT_STATE levelType;
  const char* stat;  // Counted before TotalLevelsPlayed; nullptr for none
};

constexpr ModeRow kModes[] = {
    {"Drift", "---------------------Drift Level---------------------", LevelTypeStates::DRIFT,
     GameStatNames::DriftTracksPlayed},
    {"Gymkhana", "---------------------Davideziza Level---------------------", LevelTypeStates::FREESTYLE,
     GameStatNames::DriftkhanasPlayed},
    {"Mountain", "---------------------Mountain Drift Level---------------------", LevelTypeStates::DRIFT,
     GameStatNames::MtnLevelsPlayed},
    {"Tutorial", "---------------------Tutorial Level---------------------", LevelTypeStates::TUTORIAL, nullptr},
    {"TutorialNoDriftPoints", "---------------------Tutorial Level - No Drift Points---------------------",
     LevelTypeStates::TUTORIAL, nullptr},
    {"NightEvent", "---------------------Night Event---------------------", LevelTypeStates::DRIFT, nullptr},
};

// The flag of DriftLevelManager picks one lap instead of three; those of GymkhanaLevelManager pick
// the 60 second tutorial limit and switch off the drift point updates. The last line takes
// whatever is left, so a new mode needs a test here as well as a row in kModes.
std::unique_ptr<LevelManager> Build(std::string_view mode, const LevelParts& parts) {
  if (mode == "Drift") return std::make_unique<DriftLevelManager>(false, parts);
  if (mode == "Gymkhana") return std::make_unique<GymkhanaLevelManager>(false, false, parts);
  if (mode == "Mountain") return std::make_unique<DriftLevelManager>(true, parts);
  if (mode == "Tutorial") return std::make_unique<GymkhanaLevelManager>(true, false, parts);
  if (mode == "TutorialNoDriftPoints") return std::make_unique<GymkhanaLevelManager>(true, true, parts);
  return std::make_unique<DriftLevelManager>(true, parts);  // NightEvent
}

}  // namespace

void GameEntryPoint::StartInFirstGearHack() {
  engine::World* world = engine::World::CurrentOrNull();
  GameEntryPoint* root = world ? world->FindObjectOfType<GameEntryPoint>() : nullptr;
  // Without a scene root or a built manager the request is dropped.
  if (!root || !levelManager || !levelManager->playerManager) return;
  root->StartRoutine(levelManager->playerManager->StartInFirstGearHack());
}

void GameEntryPoint::Start() {
  AudioSingleton::levelManagerExists = [] { return GameEntryPoint::levelManager != nullptr; };
  // A saved mode outside the table (the save is outside input) names no mode.
  const char* modeName = LevelData::CurrentModeName();
  const ModeRow* row = nullptr;
  for (const ModeRow& r : kModes) {
    if (modeName && r.mode == modeName) row = &r;
  }
  bool playback = ReplayManager::Instance().CurrentState() == ReplayManager::ReplayState::Playback;
  if (!row) {
    BrimbleDebug::Log("MODE NOT FOUND");
  } else {
    BrimbleDebug::Log(row->banner);
    owned_ = Build(row->mode, parts);
    // Published after the build, so the manager's constructor cannot yet reach itself through
    // levelManager.
    levelManager = owned_.get();
    LevelTypeStates::SetState(row->levelType);
    if (!playback && row->stat) Platform::Get()->IncrementStat(row->stat, 1);
  }
  if (!playback) Platform::Get()->IncrementStat(GameStatNames::TotalLevelsPlayed, 1);
}

void GameEntryPoint::Update() {
  // The pointer is shared, so a root whose manager has been replaced there stops updating its own.
  if (levelManager && levelManager == owned_.get()) levelManager->Update();
}

void GameEntryPoint::OnDestroy() {
  // Cleared before the manager is destroyed, so its destructor does not run while the pointer
  // still names it; a manager published by another root is left alone.
  if (levelManager == owned_.get()) levelManager = nullptr;
  owned_.reset();
}

}  // namespace game

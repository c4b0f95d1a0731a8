/*
 * Carries out the choices of the event's screen: showing the leaderboard, going back to the
 * pre-game page, leaving the event and watching the replay. The last two change the scene through
 * AutoFade and do nothing while a fade runs. What the next scene needs to know travels in static
 * state, set before the load is requested.
 */
#include "game/play/screens/pregame/PreGameNavigation.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/LeaderboardTypes.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/menu/UIStateCache.h"
#include "game/play/GameStates.h"
#include "game/play/ReplayManager.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/screens/pregame/PreGameCameraMover.h"

namespace game {

namespace {
constexpr int kMainMenuScene = 40;
}  // namespace

void PreGameNavigation::Awake() {
  if (engine::GameObject* camera = world().Find("PreGameScreens/Camera")) mover = camera->GetComponent<PreGameCameraMover>();
}

void PreGameNavigation::Start() {
  // The flag survives the scene load and stays set until GoToPreGame clears it.
  if (UIStateCache::ReturnToPregameLeaderboardsAfterReplay) GoToLeaderboard();
}

void PreGameNavigation::GoToLeaderboard() {
  // With nothing saved, board 14 is used. The range check has to come before the cast to the enum
  // below.
  int saved = SaveGame::GetInt(PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 14);
  // The saved board is outside input: a number that names no board opens no screen.
  if (saved < 0 || saved >= kLeaderboardCount) {
    BrimbleDebug::LogWarning("The saved leaderboard {0} is no event: no leaderboard screen", saved);
    return;
  }
  std::string id = LeaderboardTypes::AndroidId(static_cast<Leaderboard>(saved));
  if (BrimbleSocial* social = BrimbleSocial::Instance()) social->ShowLeaderboards(id);
}

void PreGameNavigation::GoToPreGame() {
  UIStateCache::ReturnToPregameLeaderboardsAfterReplay = false;
  if (PreGameCameraMover* m = mover.get()) m->MoveToPreGame();
}

void PreGameNavigation::GoToOverworld(bool /*isBackButton*/) {
  // A fade that runs would drop the change of scene while the statics below were reset.
  if (AutoFade::Fading()) return;
  VibrationSingleton::ClearVibration();
  PreGameScreen::NotifyExitingEvent();
  int scene = UIStateCache::SpawnInMainMenuEventList ? kMainMenuScene : AutoFade::kOverworldScene;
  AutoFade::LoadLevel(scene, 0.9f, 1.0f, engine::Vec4(1.0f));
}

void PreGameNavigation::LoadReplay() {
  if (AutoFade::Fading()) return;
  // Checked before any state changes, so without a recording the game state and time scale stay as
  // they are.
  if (!ReplayManager::Instance().HasRecordingOrReplay()) return;
  // Set before the same scene is loaded again, so that it comes up in the replay state.
  GameStates::currentState = GameStates::REPLAY;
  // The game-over sequence slows time, so normal speed is restored before the reload.
  engine::Time::SetTimeScale(1.0f);
  AutoFade::LoadLevel(world().activeScene().number, 0.01f, 1.0f, engine::Vec4(1.0f));
}

}  // namespace game

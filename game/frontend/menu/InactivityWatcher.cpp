/*
 * Counts the seconds in which no key is down and player 0's two axes are at rest, and sends the
 * menu back to the splash scene once the count reaches INACTIVITY_TIME. Update first has to find
 * the settings through the sound object, returning early until it does, so no idle time is counted
 * before that. ReturnToSplash then closes the leaderboard if it is open, resets the menu state and
 * saves before it starts the fade.
 */
#include "game/frontend/menu/InactivityWatcher.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/settings/SettingsManager.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/menu/UIStateCache.h"
#include "game/play/screens/PreGameScreen.h"

namespace game {

void InactivityWatcher::Start() {
  BrimbleDebug::Log("---------------------Main Menu---------------------");
  elapsedTime = 0.0f;
}

void InactivityWatcher::Update() {
  if (!settingsManager) {
    if (AudioSingleton* sound = AudioSingleton::instance()) settingsManager = sound->GetComponent<SettingsManager>();
    return;
  }
  if (!settingsManager->isSplashScreenEnabled() || returned_) return;
  engine::Player& player = engine::Input::player(0);
  // The axes must read exactly zero, so the smallest stick value counts as input.
  bool idle = !engine::Input::system().anyKey() && player.GetAxis("Vertical") == 0.0f &&
              player.GetAxis("Horizontal") == 0.0f;
  // One frame of input drops the whole count: 199 s idle and a key press start again from 0.
  elapsedTime = idle ? elapsedTime + engine::Time::deltaTime() : 0.0f;
  if (elapsedTime >= INACTIVITY_TIME) ReturnToSplash();
}

void InactivityWatcher::ReturnToSplash() {
  returned_ = true;
  if (LeaderboardScreenUpdater::LeaderboardScreenIsActive) {
    if (LeaderboardScreenUpdater* board = LeaderboardScreenUpdater::Instance()) board->OnExitScreen();
  }
  UIStateCache::Reset();
  SaveGame::Save();
  PreGameScreen::NotifyExitingEvent();
  AutoFade::LoadLevel(kSplashScene, 0.9f, 1.0f, engine::Vec4(1.0f));
}

}  // namespace game

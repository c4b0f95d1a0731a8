/*
 * Looks up the scene's screens, lights and camera blur once, then sets them again every frame from
 * the game state. The constructor fills references that may stay empty, and Update runs one switch
 * whose cases call small helpers, each of which does nothing when its object is absent. Because
 * the settings are reapplied each frame, a change made elsewhere to something the current state
 * sets lasts only until the next update.
 */
#include "game/play/session/ScreenManager.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/GameStates.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/screens/CountdownTimer.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/session/TheDarkKnightManager.h"

namespace game {

namespace {
engine::GameObject* FindOrWarn(engine::World& world, const char* name) {
  engine::GameObject* object = world.Find(name);
  if (!object) BrimbleDebug::LogWarning("No {0} in this scene: skipped", name);
  return object;
}
}  // namespace

ScreenManager::ScreenManager(PlayerManager* player) : player_(player) {
  engine::World& world = engine::World::Current();
  if (engine::GameObject* o = FindOrWarn(world, "PreGame")) pregameScreen = o->GetComponent<PreGameScreen>();
  if (engine::GameObject* o = FindOrWarn(world, "CountdownOverlay")) countDownScreen = o->GetComponent<CountdownTimer>();
  inGameHUD = FindOrWarn(world, "InGameOverlay");
  // The object's presence alone makes the event a night event. If it carries no
  // TheDarkKnightManager component the flag stays true and the light calls below do nothing.
  if (engine::GameObject* o = world.Find("TheDarkKnightManager")) {
    isNightEvent = true;
    theDarkKnightManager = o->GetComponent<TheDarkKnightManager>();
  }
  if (engine::GameObject* camera = world.FindWithTag("MainCamera")) cameraBlur = camera->GetComponent<engine::BlurEffect>();
}

// Takes no account of the previous state: each case states the full setting of what it touches,
// and whatever a case leaves out stays as the last state left it.
void ScreenManager::Update() {
  switch (GameStates::currentState) {
    case GameStates::PREGAME:
      ShowHud(false);
      Navigation(true);
      Countdown(false);
      CarAudio(true);
      PreGameLights(true);
      break;
    case GameStates::COUNTDOWN:
      ShowHud(false);
      Navigation(false);
      Countdown(true);
      CarAudio(true);
      PreGameLights(false);
      break;
    case GameStates::RUNNING:
      ShowHud(true);
      Navigation(false);
      Countdown(false);
      CarAudio(false);
      // The blur is only switched off here, as the run gets going; no state in this switch turns
      // it on.
      if (engine::BlurEffect* blur = cameraBlur.get()) blur->SetEnabled(false);
      PreGameLights(false);
      break;
    case GameStates::PAUSED:
      // Navigation, countdown and night lights are not touched while paused, so they stay as they
      // were when the pause began.
      ShowHud(false);
      CarAudio(true);
      break;
    case GameStates::GAME_OVER:
      // Navigation and countdown keep their last setting here.
      ShowHud(false);
      CarAudio(true);
      PreGameLights(true);
      break;
    case GameStates::REPLAY:
      ShowHud(false);
      Navigation(false);
      Countdown(false);
      CarAudio(true);
      PreGameLights(false);
      break;
  }
  // Applied on every unpaused frame rather than once, so headlights that enter the list later are
  // lit on the next update.
  if (isNightEvent && GameStates::currentState != GameStates::PAUSED) {
    if (TheDarkKnightManager* night = theDarkKnightManager.get()) night->TogglePlayerHeadlights(true);
  }
}

void ScreenManager::OnGameOver() {
  if (PreGameScreen* pregame = pregameScreen.get()) pregame->OnGameOver();
}

void ScreenManager::ShowHud(bool show) {
  if (engine::GameObject* hud = inGameHUD.get()) hud->SetActive(show);
}

void ScreenManager::Navigation(bool show) {
  if (PreGameScreen* pregame = pregameScreen.get()) pregame->ToggleNavigation(show);
}

void ScreenManager::Countdown(bool show) {
  if (CountdownTimer* countdown = countDownScreen.get()) countdown->Toggle(show);
}

void ScreenManager::CarAudio(bool muted) {
  if (!player_) return;
  if (muted) {
    player_->MuteAllAudioSources();
  } else {
    player_->UnMuteAllAudioSources();
  }
}

void ScreenManager::PreGameLights(bool on) {
  if (!isNightEvent) return;
  if (TheDarkKnightManager* night = theDarkKnightManager.get()) night->ToggleLights(on);
}

}  // namespace game

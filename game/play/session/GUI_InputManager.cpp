#include "game/play/session/GUI_InputManager.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/play/GameStates.h"
#include "game/play/ReplayManager.h"
#include "game/play/screens/LevelPauseScreen.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"

namespace game {

void GUI_InputManager::Update() {
  engine::World& world = engine::World::Current();
  engine::Player& player = engine::Input::player(0);
  bool running = GameStates::currentState == GameStates::RUNNING || GameStates::currentState == GameStates::PAUSED;
  if ((engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE) || player.GetButtonDown("Start")) && running) {
    engine::GameObject* overlay = world.Find("LevelPauseOverlay");
    LevelPauseScreen* pause = overlay ? overlay->GetComponent<LevelPauseScreen>() : nullptr;
    if (pause) {
      pause->Toggle();
    } else {
      if (!warnedNoPauseScreen_) BrimbleDebug::LogWarning("No LevelPauseOverlay: the pause key does nothing");
      warnedNoPauseScreen_ = true;
    }
  }
  // A developer's short cut in debug builds: F10 ends the run as if the last lap were done, so a
  // scripted run reaches its game over, its personal best and its replay in seconds.
  if (engine::Application::isDebugBuild() && GameStates::currentState == GameStates::RUNNING &&
      engine::Input::GetKeyDown(SDL_SCANCODE_F10)) {
    if (LevelManager* level = GameEntryPoint::levelManager) level->GameOver(true);
    return;
  }
  // A restart during a fade would lose its reload (the fade drops the request) but still drop
  // the recording: it waits until the fade is over.
  if (player.GetButtonDown("Restart") && !AutoFade::Fading()) {
    engine::Time::SetTimeScale(1.0f);
    VibrationSingleton::UnPause();
    PreGameScreen::IsReloadingEventScene = true;
    ReplayManager::Instance().NotifyEventEnded(false);
    AutoFade::LoadLevel(world.activeScene().number, 0.1f, 1.0f, engine::Vec4(1.0f));
  }
}

}  // namespace game

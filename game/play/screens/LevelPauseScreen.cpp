#include "game/play/screens/LevelPauseScreen.h"

#include "engine/core/Time.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/play/GameStates.h"

namespace game {

void LevelPauseScreen::Awake() {
  if (engine::Transform* panel = transform().Find("Panel")) {
    panel_ = panel->gameObject();
    panel_->SetActive(false);
  }
}

void LevelPauseScreen::Toggle() {
  ++toggles_;
  if (GameStates::currentState == GameStates::RUNNING) {
    GameStates::currentState = GameStates::PAUSED;
    engine::Time::SetTimeScale(0.001f);
    VibrationSingleton::Instance().Pause();
    if (engine::GameObject* panel = panel_.get()) panel->SetActive(true);
  } else if (GameStates::currentState == GameStates::PAUSED) {
    GameStates::currentState = GameStates::RUNNING;
    engine::Time::SetTimeScale(1.0f);
    VibrationSingleton::Instance().UnPause();
    if (engine::GameObject* panel = panel_.get()) panel->SetActive(false);
  }
}

}  // namespace game

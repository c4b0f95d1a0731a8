#include "game/play/screens/CountdownTimer.h"

#include "game/play/GameStates.h"
#include "game/play/session/GameEntryPoint.h"

namespace game {

void CountdownTimer::Awake() {
  if (engine::Transform* panel = transform().Find("Panel")) {
    panel_ = panel->gameObject();
    shown_ = panel->gameObject()->activeSelf();
  }
}

void CountdownTimer::Update() {
  if (GameStates::currentState != GameStates::COUNTDOWN) return;
  GameStates::currentState = GameStates::RUNNING;
  GameEntryPoint::StartInFirstGearHack();
}

void CountdownTimer::Toggle(bool show) {
  shown_ = show;
  if (engine::GameObject* panel = panel_.get()) panel->SetActive(show);
}

}  // namespace game

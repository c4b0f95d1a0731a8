#include "game/play/screens/PreGameScreen.h"

#include "engine/ui/Selectable.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/play/GameStates.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

void PreGameScreen::Awake() {
  if (engine::Transform* nav = transform().Find("Navigation")) {
    navigation_ = nav->gameObject();
    navigationShown_ = nav->gameObject()->activeSelf();
    if (engine::Transform* play = nav->Find("Play")) {
      if (auto* button = play->gameObject()->GetComponent<engine::Button>()) {
        engine::Ref<PreGameScreen> self(this);
        button->onClick.AddListener([self] {
          if (PreGameScreen* screen = self.get()) screen->Play();
        });
      }
    }
  }
}

void PreGameScreen::ToggleNavigation(bool show) {
  if (show && !navigationShown_) ControlSchemeManager::EnableUIMap();
  navigationShown_ = show;
  if (engine::GameObject* nav = navigation_.get()) nav->SetActive(show);
}

void PreGameScreen::OnGameOver() {
  ++gameOvers_;
  HasPlayedOneGame = true;
  BrimbleDebug::Log("game over");
}

void PreGameScreen::Play() {
  if (GameStates::currentState != GameStates::PREGAME) return;
  ControlSchemeManager::EnableDefaultMap();
  EventChallengeManager::Instance()->NotifyEventStarted();
  if (IsReloadingEventScene) {
    IsReloadingEventScene = false;
    GameStates::currentState = GameStates::RUNNING;
    GameEntryPoint::StartInFirstGearHack();
  } else {
    GameStates::currentState = GameStates::COUNTDOWN;
  }
}

}  // namespace game

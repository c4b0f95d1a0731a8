/*
 * Pauses and resumes a run. Toggle chooses between the coroutines Show and Hide by isActive, and
 * these change the input maps, game state, canvas and time scale around the slides that
 * PauseAnimation plays. timeOut, the real time since the last accepted show or hide, gates both.
 * Awake binds the three buttons: Continue goes through Hide, while Restart and Finish leave the
 * pause without a slide.
 */
#include "game/play/screens/LevelPauseScreen.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/play/GameStates.h"
#include "game/play/ReplayManager.h"
#include "game/play/screens/PauseAnimation.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"

namespace game {

namespace {

engine::GameObject* At(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject() : nullptr;
}

void Bind(engine::GameObject* object, LevelPauseScreen* screen, void (LevelPauseScreen::*action)()) {
  auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  engine::Ref<LevelPauseScreen> self(screen);
  // The listener holds a Ref and checks it at the click, so a click that comes after the screen is
  // gone does nothing.
  button->onClick.AddListener([self, action] {
    if (LevelPauseScreen* s = self.get()) (s->*action)();
  });
}

}  // namespace

void LevelPauseScreen::Awake() {
  // The canvas is the first direct child that carries a Canvas component; without one, ShowCanvas
  // has no effect.
  for (engine::Transform* child : transform().children()) {
    if (child->gameObject()->GetComponent<engine::Canvas>()) {
      PauseScreen = child->gameObject();
      break;
    }
  }
  pauseScreenAnimation = GetComponent<PauseAnimation>();
  if (PauseAnimation* animation = pauseScreenAnimation.get()) animation->Init();
  FindLabels();
  FirstSelectedObject = At(transform(), "Canvas/SafeRegionScale/Screens/Continue");
  Bind(FirstSelectedObject.get(), this, &LevelPauseScreen::Continue);
  Bind(At(transform(), "Canvas/SafeRegionScale/Screens/Restart"), this, &LevelPauseScreen::Restart);
  Bind(At(transform(), "Canvas/SafeRegionScale/Screens/Finish"), this, &LevelPauseScreen::Finish);
  ShowCanvas(false);
  isActive = false;
  timeOut = 0.0f;
  // Driving and menus both on: the pause key is read from either.
  if (engine::World::CurrentOrNull()) {
    engine::Input::player().SetMapsEnabled(true, engine::InputCategory::Default);
    engine::Input::player().SetMapsEnabled(true, engine::InputCategory::UI);
  }
}

void LevelPauseScreen::FindLabels() {
  engine::GameObject* mode = At(transform(), "Canvas/SafeRegionScale/LevelInfo/GameModeLabel");
  engine::GameObject* level = At(transform(), "Canvas/SafeRegionScale/LevelInfo/LevelLabel");
  GameModeText = mode ? mode->GetComponent<engine::Text>() : nullptr;
  LevelTypeText = level ? level->GetComponent<engine::Text>() : nullptr;
}

void LevelPauseScreen::ShowCanvas(bool show) {
  if (engine::GameObject* canvas = PauseScreen.get()) canvas->SetActive(show);
}

void LevelPauseScreen::Update() {
  // Unscaled, because Show leaves the time scale at 0.001: in game time the 0.45 s debounce would
  // last 450 s during a pause.
  timeOut += engine::Time::unscaledDeltaTime();
  if (!isActive) {
    // Holds the cutoff at its off value between pauses. isActive is set before the slide in and
    // cleared after the slide out, so this does not overwrite the cutoff while a slide is moving
    // it.
    if (PauseAnimation* animation = pauseScreenAnimation.get()) animation->DisableAudioFilter();
  }
}

void LevelPauseScreen::Toggle() {
  // Counts presses that the debounce refuses as well.
  ++toggles_;
  // Inside the debounce the press is refused before anything is stopped: stopping the running
  // show or hide first would leave a half-made pause (no slow time, or no panels).
  if (timeOut <= TIME_OUT_TIME) return;
  // Ends a Show or Hide still waiting on its animation, so that its remaining steps cannot undo
  // those of the routine started next.
  StopAllRoutines();
  if (isActive) {
    StartRoutine(Hide());
  } else {
    StartRoutine(Show());
  }
}

engine::Routine LevelPauseScreen::Show() {
  if (isActive || timeOut <= TIME_OUT_TIME) co_return;
  BrimbleDebug::Log("SHOWING THE PAUSE SCREEN!");
  timeOut = 0.0f;
  VibrationSingleton::Pause();
  ControlSchemeManager::EnableDefaultMap(false);
  ControlSchemeManager::EnableUIMap(true);
  // The state changes before the slide in but goes back to RUNNING only after the slide out, so
  // the run counts as paused for as long as a panel is moving.
  GameStates::currentState = GameStates::PAUSED;
  ShowCanvas(true);
  ResetSelectedObject();
  isActive = true;
  if (PauseAnimation* animation = pauseScreenAnimation.get()) co_await animation->Show();
  // Follows the animation, whose own Show ends at 0.01. Setting it earlier would stretch the
  // slide, which counts game time.
  engine::Time::SetTimeScale(0.001f);
}

engine::Routine LevelPauseScreen::Hide() {
  // The debounce is tested here as well as in Toggle because Continue starts this routine
  // directly.
  if (!isActive || timeOut <= TIME_OUT_TIME) co_return;
  timeOut = 0.0f;
  ResetSelectedObject();
  if (PauseAnimation* animation = pauseScreenAnimation.get()) co_await animation->Hide();
  GameStates::currentState = GameStates::RUNNING;
  ShowCanvas(false);
  ControlSchemeManager::EnableDefaultMap(true);
  ControlSchemeManager::EnableUIMap(false);
  if (PauseAnimation* animation = pauseScreenAnimation.get()) animation->DisableBlur();
  // PauseAnimation::Hide ends with the same value; this line covers a screen that has no animation
  // component.
  engine::Time::SetTimeScale(1.0f);
  isActive = false;
}

void LevelPauseScreen::Continue() {
  StartRoutine(Hide());
  VibrationSingleton::UnPause();
}

void LevelPauseScreen::Restart() {
  // A fade that runs would drop the reload while the flags below stayed set.
  if (AutoFade::Fading()) return;
  // Undoes the 0.001 of the pause before the scene is loaded again.
  engine::Time::SetTimeScale(1.0f);
  VibrationSingleton::UnPause();
  // Read by PreGameScreen::Start in the reloaded scene: it calls Play at once, which then skips
  // the countdown.
  PreGameScreen::IsReloadingEventScene = true;
  ReplayManager::Instance().NotifyEventEnded(false);
  AutoFade::LoadLevel(world().activeScene().number, 0.1f, 1.0f, engine::Vec4(1.0f));
}

void LevelPauseScreen::Finish() {
  BrimbleDebug::Log("clicked finish");
  if (LevelManager* level = GameEntryPoint::levelManager) level->GameOver(false);
  if (PauseAnimation* animation = pauseScreenAnimation.get()) animation->DisableAudioFilter();
  // Hides the canvas at once, with no slide. The time scale is left alone here;
  // PreGameScreen::GameOverSequence sets its own values.
  ShowCanvas(false);
  VibrationSingleton::ClearVibration();
  VibrationSingleton::UnPause();
  isActive = false;
}

void LevelPauseScreen::SetText(const std::string& GameModeLabel, const std::string& LevelLabel) {
  // Looks the labels up again if either is missing, so the call does not depend on Awake having
  // found them. A label still missing is skipped.
  if (!GameModeText.get() || !LevelTypeText.get()) FindLabels();
  if (engine::Text* mode = GameModeText.get()) mode->text = GameModeLabel;
  if (engine::Text* level = LevelTypeText.get()) level->text = LevelLabel;
}

void LevelPauseScreen::ResetSelectedObject() {
  engine::EventSystem* events = engine::EventSystem::current();
  if (engine::GameObject* first = FirstSelectedObject.get(); first && events) events->SetSelectedGameObject(first);
}

}  // namespace game

/*
 * Runs a countdown that ends the run unless it is hidden in time. Show starts the count, Update
 * drives it each frame, and Hide cancels it and fills it up again for the next time. The sign and
 * digits are looked up once, in the constructor; without them the count, the beeps and the game
 * over still work.
 */
#include "game/play/track/WrongDirectionTimer.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/GameStates.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"

namespace game {

WrongDirectionTimer::WrongDirectionTimer() {
  if (engine::World* world = engine::World::CurrentOrNull()) {
    // The sign sits inside the overlay the game-over screens hide; it starts hidden, so it is
    // looked up below its parent (which sees inactive children).
    if (engine::GameObject* hud = world->Find("WarningGameHUD")) {
      if (engine::Transform* warning = hud->transform().Find("Warning")) WarningHud = warning->gameObject();
      if (engine::Transform* timer = hud->transform().Find("Warning/WrongDirection/timer")) {
        timerDisplay = timer->gameObject()->GetComponent<engine::Text>();
      }
    }
  }
  ShowSign(false);
  isCountingDown = false;
  currentCountdownTime = COUNTDOWN_TIME;
}

void WrongDirectionTimer::ShowSign(bool shown) {
  if (engine::GameObject* sign = WarningHud.get()) {
    // Update hides the sign on every idle frame, so SetActive is called only on a real change.
    if (sign->activeSelf() != shown) sign->SetActive(shown);
  }
}

void WrongDirectionTimer::Update() {
  if (isCountingDown) {
    currentCountdownTime -= engine::Time::deltaTime();
    // Truncated, so 4.98 shows as 4. The first counted frame drops from 6.0 to about 5.98, which
    // gives 5; that is below the starting 6, so the first beep comes at once.
    int seconds = static_cast<int>(std::trunc(currentCountdownTime));
    if (engine::Text* digits = timerDisplay.get()) digits->text = std::to_string(seconds);
    if (seconds < shownSeconds_) AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_COUNTDOWN_LOW);
    shownSeconds_ = seconds;
  } else {
    ShowSign(false);
  }
  if (currentCountdownTime <= 1.0f && GameStates::currentState == GameStates::RUNNING) {
    LevelManager* level = GameEntryPoint::levelManager;
    if (!level) {
      if (!warnedNoLevel_) BrimbleDebug::LogWarning("No level manager: the wrong-way countdown cannot end the run");
      warnedNoLevel_ = true;
    } else {
      BrimbleDebug::Log("---------------timer ran out: game over");
      level->GameOver(false);
    }
    // Fills the count back to 6, or the test above would end the run again on the next frame.
    Hide();
  }
}

// Does not touch the time left, so calling it again during a count does not restart it.
void WrongDirectionTimer::Show() {
  BrimbleDebug::Log("showing wrong direction timer");
  ShowSign(true);
  isCountingDown = true;
}

void WrongDirectionTimer::Hide() {
  ShowSign(false);
  isCountingDown = false;
  currentCountdownTime = COUNTDOWN_TIME;
  shownSeconds_ = static_cast<int>(COUNTDOWN_TIME);
}

// A sign still showing goes at the next Update, which hides it whenever nothing is counting.
void WrongDirectionTimer::Reset() {
  isCountingDown = false;
  currentCountdownTime = COUNTDOWN_TIME;
  shownSeconds_ = static_cast<int>(COUNTDOWN_TIME);
}

}  // namespace game

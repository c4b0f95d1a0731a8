/*
 * Runs an event's start countdown as nested coroutines: Overview resets the panel through Init and
 * awaits Countdown, which awaits the slide in, counts the label down, awaits the slide out and
 * then sets the game state to RUNNING. IsCountdownRunning stays set for that whole span and turns
 * a second call away. Panel and label are checked at each use, so the count and the release of the
 * run go on without them.
 */
#include "game/play/screens/CountdownTimer.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frame/text/Localization.h"
#include "game/play/GameStates.h"
#include "game/play/screens/ScreenSlide.h"
#include "game/play/session/GameEntryPoint.h"

namespace game {

namespace {
constexpr float kSlideSeconds = 0.8f;
// Half of kSlideSeconds, so the smoothing has two smooth times to close in on its target.
constexpr float kSmoothTime = 0.4f;
}  // namespace

void CountdownTimer::Awake() {
  if (!panel.get()) {
    if (engine::Transform* p = transform().Find("Panel")) panel = p->gameObject()->GetComponent<engine::RectTransform>();
  }
  if (!timerDisplay.get()) {
    if (engine::Transform* l = transform().Find("Panel/Label")) timerDisplay = l->gameObject()->GetComponent<engine::Text>();
  }
  Toggle(false);
}

void CountdownTimer::Toggle(bool show) {
  shown_ = show;
  if (engine::RectTransform* p = panel.get()) p->gameObject()->SetActive(show);
}

void CountdownTimer::Init() {
  if (engine::Text* label = timerDisplay.get()) label->text.clear();
  IsCountdownRunning = false;
  currentCountdownTime = COUNTDOWN_TIME_FROM;
  if (engine::RectTransform* p = panel.get()) {
    FinalPosition = p->anchoredPosition();
    // The position found on entry is where the slide in ends; the start lies HalfScreenWidth to
    // its left, and Slide(false) heads back there.
    InitialPosition = FinalPosition - engine::Vec2(screenslide::HalfScreenWidth(p), 0.0f);
    p->SetAnchoredPosition(InitialPosition);
  }
  Toggle(false);
}

engine::Routine CountdownTimer::Overview() {
  // Checked before Init, which clears the flag: a second call must not restart a running one.
  if (IsCountdownRunning) co_return;
  Init();
  IsCountdownRunning = true;
  co_await Countdown();
  IsCountdownRunning = false;
  if (engine::Text* label = timerDisplay.get()) label->text.clear();
}

engine::Routine CountdownTimer::Countdown() {
  co_await Slide(true);
  // With COUNTDOWN_TIME_FROM at 3 the label shows 3, 2, 1 and the loop ends at 0; the extra frame
  // makes a number last slightly over a second.
  while (currentCountdownTime > 0) {
    if (engine::Text* label = timerDisplay.get()) label->text = std::to_string(currentCountdownTime);
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_COUNTDOWN_LOW);
    co_await engine::WaitSeconds{1.0f};
    currentCountdownTime -= 1;
    co_await engine::NextFrame{};
  }
  if (engine::Text* label = timerDisplay.get()) label->text = Localization::getString("txt_Go!");
  AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_COUNTDOWN_HIGH);
  co_await Slide(false);
  Toggle(false);
  GameStates::currentState = GameStates::RUNNING;
  GameEntryPoint::StartInFirstGearHack();
}

engine::Routine CountdownTimer::Slide(bool in) {
  // Kept outside the loop because the smoothing carries its speed over from frame to frame.
  engine::Vec2 velocity(0.0f);
  double start = engine::Time::time();
  // Not snapped at the end: the panel stops where the smoothing has brought it.
  while (engine::Time::time() - start < kSlideSeconds) {
    if (engine::RectTransform* p = panel.get()) {
      screenslide::SmoothToward(*p, in ? FinalPosition : InitialPosition, velocity, kSmoothTime,
                                engine::Time::deltaTime());
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace game

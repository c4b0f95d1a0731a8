/*
 * Moves the two pause panels between their on-screen and off-screen positions, changing the time
 * scale and the low-pass cutoff in the same frame loop. Init has to run first: it records the
 * positions, parks the panels off screen and finds the camera's effects. Show and Hide wrap
 * SlideIn and SlideOut with sound, panel visibility and blur, while HideWorldInfoOnly moves the
 * left panel alone through SlideLeft. Panels and effects are held as Refs that may be empty, and a
 * missing one is skipped.
 */
#include "game/play/screens/PauseAnimation.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/screens/ScreenSlide.h"

namespace game {

namespace {

// Game time, not real time: the slides also change the time scale, so their real length differs
// from this.
constexpr float kSlideSeconds = 0.1f;
constexpr float kSmoothTime = 0.05f;

engine::RectTransform* RectAt(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

void ShowPanel(const engine::Ref<engine::RectTransform>& rect, bool show) {
  if (engine::RectTransform* r = rect.get()) r->gameObject()->SetActive(show);
}

void Place(const engine::Ref<engine::RectTransform>& rect, const engine::Vec2& at) {
  if (engine::RectTransform* r = rect.get()) r->SetAnchoredPosition(at);
}

}  // namespace

void PauseAnimation::Init() {
  engine::RectTransform* left = RectAt(transform(), "Canvas/SafeRegionScale/WorldInfo");
  // Overlays name their left panel differently; the level's pause screen has LevelInfo.
  if (!left) left = RectAt(transform(), "Canvas/SafeRegionScale/LevelInfo");
  leftOverlay = left;
  rightOverlay = RectAt(transform(), "Canvas/SafeRegionScale/Screens");
  if (engine::RectTransform* l = leftOverlay.get()) {
    // Has to be read before Place moves the panel below. A second Init would take the off-screen
    // position for the final one.
    leftFinalPosition = l->anchoredPosition();
    leftInitialPosition = leftFinalPosition - engine::Vec2(screenslide::HalfScreenWidth(l), 0.0f);
  }
  if (engine::RectTransform* r = rightOverlay.get()) {
    rightFinalPosition = r->anchoredPosition();
    // Mirror of the left panel: the start lies to the right, so the offset is added.
    rightInitialPosition = rightFinalPosition + engine::Vec2(screenslide::HalfScreenWidth(r), 0.0f);
  }
  Place(leftOverlay, leftInitialPosition);
  Place(rightOverlay, rightInitialPosition);
  if (engine::GameObject* camera = world().FindWithTag("MainCamera")) {
    cameraBlur = camera->GetComponent<engine::BlurEffect>();
    audioLowPassFilter = camera->GetComponent<engine::AudioLowPassFilter>();
  }
  SetBlur(false);
  if (engine::AudioLowPassFilter* filter = audioLowPassFilter.get()) {
    filter->cutoffFrequency = audioLowPassFilterOffValue;
    filter->SetEnabled(false);
  }
}

engine::Routine PauseAnimation::Show() {
  AudioSingleton::PlaySoundEffectOverrideGameState(AudioManagerIndices::AUDIO_SOURCE_BOOM);
  ShowPanel(leftOverlay, true);
  ShowPanel(rightOverlay, true);
  co_await StartRoutine(SlideIn());
  // Blur comes on after the slide in, and Hide takes it off before the slide out, so the panels
  // move over a sharp image.
  SetBlur(true);
  // Slow but not zero. LevelPauseScreen::Show lowers it further, to 0.001, once this routine
  // returns.
  engine::Time::SetTimeScale(0.01f);
}

engine::Routine PauseAnimation::Hide() {
  SetBlur(false);
  co_await StartRoutine(SlideOut());
  ShowPanel(leftOverlay, false);
  ShowPanel(rightOverlay, false);
  engine::Time::SetTimeScale(1.0f);
}

engine::Routine PauseAnimation::SlideIn() {
  if (engine::AudioLowPassFilter* filter = audioLowPassFilter.get()) filter->SetEnabled(true);
  engine::Vec2 leftVelocity(0.0f), rightVelocity(0.0f);
  // Clears the speed left by the previous slide, which moved the cutoff the other way.
  cutoffVelocity_ = 0.0f;
  float elapsed = 0.0f;
  while (elapsed < kSlideSeconds) {
    float scale = engine::Time::timeScale();
    // The scale falls by 0.02 a frame, for example 1.0, 0.98, 0.96, and is left alone at 0.02 or
    // below. At zero, deltaTime would be zero too and the loop would not end.
    if (scale - 0.02f > 0.0f) engine::Time::SetTimeScale(scale - 0.02f);
    float dt = engine::Time::deltaTime();
    if (engine::RectTransform* l = leftOverlay.get()) screenslide::SmoothToward(*l, leftFinalPosition, leftVelocity, kSmoothTime, dt);
    if (engine::RectTransform* r = rightOverlay.get()) {
      screenslide::SmoothToward(*r, rightFinalPosition, rightVelocity, kSmoothTime, dt);
    }
    if (engine::AudioLowPassFilter* filter = audioLowPassFilter.get()) {
      filter->cutoffFrequency =
          engine::SmoothDamp(filter->cutoffFrequency, audioLowPassFilterOnValue, cutoffVelocity_, kSmoothTime, dt);
    }
    elapsed += dt;
    co_await engine::NextFrame{};
  }
  // Two smooth times do not bring the smoothing quite to its target, so the panels and the cutoff
  // are set to their exact end values.
  Place(leftOverlay, leftFinalPosition);
  Place(rightOverlay, rightFinalPosition);
  SetCutoff(audioLowPassFilterOnValue);
}

engine::Routine PauseAnimation::SlideOut() {
  engine::Vec2 leftVelocity(0.0f), rightVelocity(0.0f);
  cutoffVelocity_ = 0.0f;
  float elapsed = 0.0f;
  while (elapsed < kSlideSeconds) {
    float scale = engine::Time::timeScale();
    // Raising the scale is what lets this loop finish soon: it may start at 0.001, where 0.1 s of
    // game time would take 100 s. With 0.02 more per frame, at 60 frames a second, it ends after
    // about 25 frames, or 0.4 s.
    if (scale + 0.02f < 100.0f) engine::Time::SetTimeScale(scale + 0.02f);
    float dt = engine::Time::deltaTime();
    if (engine::RectTransform* l = leftOverlay.get()) {
      screenslide::SmoothToward(*l, leftInitialPosition, leftVelocity, kSmoothTime, dt);
    }
    if (engine::RectTransform* r = rightOverlay.get()) {
      screenslide::SmoothToward(*r, rightInitialPosition, rightVelocity, kSmoothTime, dt);
    }
    if (engine::AudioLowPassFilter* filter = audioLowPassFilter.get()) {
      filter->cutoffFrequency =
          engine::SmoothDamp(filter->cutoffFrequency, audioLowPassFilterOffValue, cutoffVelocity_, kSmoothTime, dt);
    }
    elapsed += dt;
    co_await engine::NextFrame{};
  }
  Place(leftOverlay, leftInitialPosition);
  Place(rightOverlay, rightInitialPosition);
  SetCutoff(audioLowPassFilterOffValue);
  // Switched off after the cutoff has reached 22000 Hz, so the muffling fades out instead of
  // stopping abruptly.
  if (engine::AudioLowPassFilter* filter = audioLowPassFilter.get()) filter->SetEnabled(false);
}

engine::Routine PauseAnimation::HideWorldInfoOnly() {
  ShowPanel(leftOverlay, true);
  ShowPanel(rightOverlay, false);
  // Negative seconds choose the distance rule: the slide in ends once the panel is within 1 unit
  // of its place.
  co_await StartRoutine(SlideLeft(leftFinalPosition, 0.5f, -1.0f, 1.0f));
  co_await engine::WaitSeconds{1.0f};
  // Here the time rule applies: 1.2 s, twice the smooth time, and the -1 for the distance is not
  // used.
  co_await StartRoutine(SlideLeft(leftInitialPosition, 0.6f, 1.2f, -1.0f));
}

// Moves the left panel toward `target`: for `seconds` of game time when that is not negative,
// else until it is within `within` units; then places it exactly.
engine::Routine PauseAnimation::SlideLeft(engine::Vec2 target, float smoothTime, float seconds, float within) {
  engine::Vec2 velocity(0.0f);
  float elapsed = 0.0f;
  // The panel is fetched anew for each pass, so the loop also ends if it disappears during the
  // slide.
  while (engine::RectTransform* l = leftOverlay.get()) {
    if (seconds >= 0.0f ? elapsed >= seconds : engine::Magnitude(engine::Vec3(l->anchoredPosition() - target, 0.0f)) <= within) {
      break;
    }
    float dt = engine::Time::deltaTime();
    screenslide::SmoothToward(*l, target, velocity, smoothTime, dt);
    elapsed += dt;
    co_await engine::NextFrame{};
  }
  Place(leftOverlay, target);
}

// Opens the cutoff but leaves the filter component as it is; SlideOut is what disables it.
void PauseAnimation::DisableAudioFilter() { SetCutoff(audioLowPassFilterOffValue); }

void PauseAnimation::DisableBlur() { SetBlur(false); }

void PauseAnimation::SetCutoff(float hz) {
  if (engine::AudioLowPassFilter* filter = audioLowPassFilter.get()) filter->cutoffFrequency = hz;
}

void PauseAnimation::SetBlur(bool on) {
  if (engine::BlurEffect* blur = cameraBlur.get()) blur->SetEnabled(on);
}

}  // namespace game

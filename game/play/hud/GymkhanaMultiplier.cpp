/*
 * Keeps a multiplier and the points collected toward its next step, and mirrors both into labels
 * and a bar. AddPoints moves it to ACTIVE from whatever state it is in; Update then raises the
 * multiplier, turns to FADING after a quiet spell and drains down to IDLE, where it does nothing.
 * The widgets are looked up once, in the constructor, so the world must already hold them by then.
 */
#include "game/play/hud/GymkhanaMultiplier.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frame/text/Localization.h"

namespace game {

GymkhanaMultiplier::GymkhanaMultiplier() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  if (engine::GameObject* o = world->Find("GUI_MultiplierDisplay")) multiplierDisplay = o->GetComponent<engine::Text>();
  if (engine::GameObject* o = world->Find("GUI_MultiplierValue")) multiplierValue = o->GetComponent<engine::Text>();
  if (engine::GameObject* o = world->Find("Slider")) slider = o->GetComponent<engine::Image>();
}

int32_t GymkhanaMultiplier::Threshold() const {
  if (multiplierValues.empty()) return 0;
  auto i = static_cast<size_t>(std::clamp<int32_t>(currentMultiplier, 0, static_cast<int32_t>(multiplierValues.size()) - 1));
  return multiplierValues[i];
}

void GymkhanaMultiplier::AddPoints(int32_t points) {
  currentValue += points;
  fadingDeltaTime = fadeWaitTime = timeSincePointsAddedLast = timeSinceLastProgressSound = 0.0f;
  currentState = ACTIVE;
}

void GymkhanaMultiplier::ShowLabels() {
  if (engine::Text* label = multiplierDisplay.get()) label->text = std::to_string(currentMultiplier + 1);
  if (engine::Text* label = multiplierValue.get()) {
    label->text = Localization::getString("txt_value:") + std::to_string(currentValue) + "/" + std::to_string(Threshold());
  }
}

void GymkhanaMultiplier::ShowSlider(float value) {
  sliderValue = value;
  // The share can pass 1 at the top multiplier or drop below 0 on the last drain step, so the fill
  // is clamped here.
  if (engine::Image* bar = slider.get()) bar->fillAmount = engine::Clamp01(value);
}

void GymkhanaMultiplier::Update(float deltaTime) {
  const auto share = [this] {
    int32_t t = Threshold();
    return t > 0 ? static_cast<float>(currentValue) / static_cast<float>(t) : 0.0f;
  };
  if (currentState == ACTIVE) {
    timeSincePointsAddedLast += deltaTime;
    ShowLabels();
    ShowSlider(engine::Lerp(sliderValue, share(), engine::Clamp(2.0f * deltaTime, 0.0f, 1.0f)));
    const int32_t threshold = Threshold();
    const auto next = static_cast<size_t>(currentMultiplier) + 1;
    // The value must exceed the threshold: 250 of 250 stays, while 260 rises and carries 10 over.
    // One call raises by one step at most, so a large award climbs over several frames. With five
    // thresholds the last rise is from 3 to 4.
    if (currentMultiplier >= 0 && currentMultiplier <= kHighestRise && currentValue > threshold &&
        next < multiplierValues.size()) {
      currentValue -= threshold;
      ++currentMultiplier;
    }
    if (timeSincePointsAddedLast > kIdleAfter) {
      currentState = FADING;
      BrimbleDebug::Log("IDLE");
    }
  } else if (currentState == FADING) {
    fadingDeltaTime += deltaTime;
    if (fadingDeltaTime < kFadeStepTime) return;
    // Subtracting instead of zeroing keeps the time left over, so uneven frames do not slow the
    // drain. One call drains at most one step.
    fadingDeltaTime -= kFadeStepTime;
    currentValue -= kFadeStep;
    ShowSlider(share());
    if (currentValue > 0) return;
    if (currentMultiplier <= 0) {
      currentState = IDLE;
      BrimbleDebug::Log("idle");
      return;
    }
    --currentMultiplier;
    // The lower step starts with a full bar again; at a threshold of 250 it takes 50 steps, or 25
    // s, to empty.
    currentValue = Threshold();
    ShowLabels();
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_BELL_LOW);
  }
}

// Leaves the state and the timers as they are.
void GymkhanaMultiplier::ResetMultiplier() {
  currentMultiplier = 0;
  currentValue = 0;
}

void GymkhanaMultiplier::SetState(int state) { currentState = state; }

}  // namespace game

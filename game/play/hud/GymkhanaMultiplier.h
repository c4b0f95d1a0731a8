#pragma once
// The obstacle-course multiplier read-out: awards fill a bar toward the multiplier's threshold
// and raise the multiplier when they pass it; after 5 s without an award the bar drains, 5 points
// every half second, and each emptied bar takes the multiplier one step back down with a low
// bell. It writes into the labels "GUI_MultiplierDisplay" and "GUI_MultiplierValue" and the bar
// "Slider" (a filled image) of the scene, where they exist. Nothing in the game makes one yet.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GymkhanaMultiplier {
 public:
  enum State { IDLE = 0, ACTIVE = 1, FADING = 2 };
  static constexpr float kIdleAfter = 5.0f;      // s without an award before the bar drains
  static constexpr float kFadeStepTime = 0.5f;   // s between drain steps
  static constexpr int32_t kFadeStep = 5;        // Points per drain step
  static constexpr int kHighestRise = 3;         // The last multiplier that can still rise

  // Finds the labels and the bar in the current world.
  GymkhanaMultiplier();

  // An award: onto the value, timers restarted, active.
  void AddPoints(int32_t points);
  // One frame of `deltaTime` seconds.
  void Update(float deltaTime);
  void ResetMultiplier();
  void SetState(int state);

  int currentState = IDLE;
  float fadingDeltaTime = 0.0f;
  float fadeWaitTime = 0.0f;
  float timeSincePointsAddedLast = 0.0f;
  float timeSinceLastProgressSound = 0.0f;
  engine::Ref<engine::Text> multiplierDisplay;  // "GUI_MultiplierDisplay"
  engine::Ref<engine::Text> multiplierValue;    // "GUI_MultiplierValue"
  engine::Ref<engine::Image> slider;            // "Slider"
  float sliderValue = 0.0f;                     // The bar's fill, 0..1
  std::vector<int32_t> multiplierValues{250, 250, 250, 250, 250};
  int32_t currentMultiplier = 0;
  int32_t currentValue = 0;

 private:
  int32_t Threshold() const;  // Of the current multiplier (the last one when out of range)
  void ShowLabels();
  void ShowSlider(float value);
};

}  // namespace game

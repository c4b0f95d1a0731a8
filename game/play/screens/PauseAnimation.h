#pragma once
// The pause screens' animation: the left and right panels slide in from the screen's sides
// while time nearly stops, the camera image is blurred and the sound muffled by a low-pass
// filter on the listener (2000 Hz on, 22000 Hz off); the overworld's pause screen uses it too.
//
// Show and Hide are awaited by the screen's own routines; the slides they start run on this
// component, so a screen that stops its routines never stops a slide that has begun.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioLowPassFilter;
class BlurEffect;
class RectTransform;
}  // namespace engine

namespace game {

class PauseAnimation : public engine::Behaviour {
 public:
  static constexpr float audioLowPassFilterOnValue = 2000.0f;    // Hz
  static constexpr float audioLowPassFilterOffValue = 22000.0f;  // Hz

  engine::Ref<engine::RectTransform> leftOverlay, rightOverlay;
  engine::Vec2 leftInitialPosition{0.0f}, leftFinalPosition{0.0f};
  engine::Vec2 rightInitialPosition{0.0f}, rightFinalPosition{0.0f};
  engine::Ref<engine::BlurEffect> cameraBlur;
  engine::Ref<engine::AudioLowPassFilter> audioLowPassFilter;

  void Init();
  engine::Routine Show();
  engine::Routine Hide();
  // The overworld's arrival in a world: the left panel alone slides in, waits and slides out.
  engine::Routine HideWorldInfoOnly();
  void DisableAudioFilter();
  void DisableBlur();
  void SetCutoff(float hz);

 private:
  engine::Routine SlideIn();
  engine::Routine SlideOut();
  engine::Routine SlideLeft(engine::Vec2 target, float smoothTime, float seconds, float within);
  void SetBlur(bool on);
  float cutoffVelocity_ = 0.0f;
};

}  // namespace game

#pragma once
// The splash (scene 2): the title comes out of black, a panel inviting the player to press any
// key slides in, and the first key or pad button after that takes the player to the main menu
// with a white fade.
//
// The fade steps once per frame (it takes 80 frames, so longer in seconds at a low frame rate);
// the waits and the slide count game time. Keys pressed before the panel is in do nothing.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Skarnel {

class SplashScreen : public engine::Behaviour {
 public:
  static constexpr int kMainMenuScene = 40;
  static constexpr float kFadeWait = 1.4f;        // s of black before the fade
  static constexpr float kFadeStep = 0.0125f;     // Alpha per frame
  static constexpr int kFadeFrames = 80;          // 1 / kFadeStep
  static constexpr float kSlideWait = 0.5f;       // s between the fade and the slide
  static constexpr float kSlideTime = 1.0f;       // s of the slide
  static constexpr float kPanelStartOffset = 400.0f;  // Units left of the resting place

  engine::Ref<engine::RectTransform> anyKeyToEnter;  // The panel
  engine::Ref<engine::Image> fadeInHack;             // The black overlay of the fade
  engine::Vec3 target{0.0f};                         // The panel's resting place

  void Start() override;

 private:
  engine::Routine Sequence();
  engine::Routine FadeIn();
  engine::Routine SlideIn();
  engine::Routine CheckForInput();
  void SetPanel(const engine::Vec3& position);
  engine::Vec3 Panel() const;
};

// The first key, or any button of player 0 or of a pad, went down this frame.
bool AnyInputDown();

}  // namespace Skarnel

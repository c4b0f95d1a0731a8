#pragma once
// The touch controls of a drivable scene, on a screen overlay of their own ("TouchControls"):
// the left/right buttons, the on-screen stick and the two tilt sets, each with the pedals
// (throttle, brake, handbrake) and the pause button; the selector shows the set the player chose
// and the toggler hides them all while a pad is in use.
//
// Layout in canvas units of a 1920 x 1080 screen: the steering controls bottom left, the pedals
// bottom right, pause top right.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct TouchControls {
  // Pixels of the layout's 1920 x 1080 canvas, from its centre (x right, y up).
  static constexpr float kLeftX = -780.0f, kRightX = -520.0f, kSteerY = -360.0f;
  static constexpr float kThrottleX = 800.0f, kThrottleY = -340.0f;
  static constexpr float kBrakeX = 560.0f, kBrakeY = -370.0f;
  static constexpr float kHandbrakeX = 800.0f, kHandbrakeY = -80.0f;
  static constexpr float kPauseX = 860.0f, kPauseY = 470.0f;
  static constexpr float kStickX = -650.0f, kStickY = -300.0f;

  // Builds the overlay; `eventSystem` adds the UI event system that feeds the fingers to the
  // controls, for scenes that have none.
  static engine::GameObject* Build(engine::World& world, bool eventSystem);
};

}  // namespace game

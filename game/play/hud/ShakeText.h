#pragma once
// The shake and the slide-out of a HUD line. Shaking grows to an amplitude of 5 units over the
// shake's time and jitters the line about its place; moving out slides it left, 222 units a
// second, and puts it back once it has gone 220 units. The place is the line's anchored position
// (or, off a canvas, its local position), remembered when the component is made.

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace game {

class ShakeText : public engine::Behaviour {
 public:
  static constexpr float MAX_SPEED = 40.0f;    // Frequency factor of the sideways jitter
  static constexpr float MAX_AMOUNT = 1000.0f;  // Frequency factor of the up-and-down jitter
  static constexpr float kMaxAmplitude = 5.0f;  // Canvas units
  static constexpr float kMoveSpeed = 222.0f;   // Canvas units per second
  static constexpr float kMoveDistance = 220.0f;

  void Awake() override;
  void Update() override;

  // Starts a shake of `time` s; ignored while one runs.
  void Shake(float time);
  // Stops a shake and puts the line back; ignored while moving out.
  void Cancel();
  // Slides the line out; ignored while moving out already.
  void MoveOut();
  void Reset();

  float currentLerpTime = 0.0f;
  float currentSpeed = 0.0f;  // The shake's amplitude
  float timeToShakeFor = 0.0f;
  float timeLeft = 0.0f;
  engine::Vec3 originalTransform{0.0f};
  bool isShaking = false;
  bool isMovingLeft = false;

  engine::Vec3 Position() const;

 private:
  void SetPosition(const engine::Vec3& p);
};

}  // namespace game

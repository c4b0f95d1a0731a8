#pragma once
// The progress disc of a donut or spin zone or ring: the growing disc is scaled to the share of
// the full disc that the turned angle is of the target angle. Once the car has left, the turned
// angle fades (AngleFade).

#include "engine/core/Object.h"

namespace game {

class AngleVisualizer {
 public:
  AngleVisualizer() = default;
  AngleVisualizer(engine::GameObject* target, engine::GameObject* current, float angle)
      : TargetObject(target), CurrentScoreObject(current), targetAngle(angle) {}

  void Update(float currentAngle);

  engine::Ref<engine::GameObject> TargetObject;
  engine::Ref<engine::GameObject> CurrentScoreObject;
  float targetAngle = 360.0f;
};

// How a zone's or ring's turned angle fades once the car has left: it is kept for 5 s, then loses
// 5 degrees every 0.5 s until none is left.
namespace AngleFade {
inline constexpr float kHoldTime = 5.0f;    // s the progress is kept after leaving
inline constexpr float kDecayStep = 0.5f;   // s between losses
inline constexpr float kDecayAngle = 5.0f;  // degrees per loss
// One frame of fading, on the time the fade has waited and the time since the last loss (both 0
// when it starts). True when `angle` lost a step this frame; it stops at 0.
bool Step(float& angle, float& waitTime, float& stepTime);
}  // namespace AngleFade

}  // namespace game

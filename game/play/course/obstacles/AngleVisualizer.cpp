/*
 * Sizes a progress disc from a turned angle and wears that angle down in timed steps, using timers
 * the caller holds.
 */
#include "game/play/course/obstacles/AngleVisualizer.h"

#include "engine/core/Time.h"

namespace game {

void AngleVisualizer::Update(float currentAngle) {
  engine::GameObject* target = TargetObject.get();
  engine::GameObject* current = CurrentScoreObject.get();
  if (!target || !current || !(targetAngle > 0.0f)) return;
  // Only the target's x scale is read: at scale 4, 90 of 360 degrees gives 1 for both x and z.
  float s = target->transform().localScale().x * currentAngle / targetAngle;
  engine::Vec3 scale = current->transform().localScale();
  current->transform().SetLocalScale({s, scale.y, s});
}

bool AngleFade::Step(float& angle, float& waitTime, float& stepTime) {
  waitTime += engine::Time::deltaTime();
  if (waitTime <= kHoldTime) return false;
  stepTime += engine::Time::deltaTime();
  if (stepTime < kDecayStep) return false;
  // Subtracting the step instead of zeroing the timer carries the remainder into the next loss.
  stepTime -= kDecayStep;
  angle -= kDecayAngle;
  if (angle <= 0.0f) angle = 0.0f;
  return true;
}

}  // namespace game

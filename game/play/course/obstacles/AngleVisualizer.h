#pragma once
// The progress disc of a donut or spin zone: the growing disc is scaled to the share of the full
// disc that the turned angle is of the target angle.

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

}  // namespace game

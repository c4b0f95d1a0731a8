#include "game/play/course/obstacles/AngleVisualizer.h"

namespace game {

void AngleVisualizer::Update(float currentAngle) {
  engine::GameObject* target = TargetObject.get();
  engine::GameObject* current = CurrentScoreObject.get();
  if (!target || !current || !(targetAngle > 0.0f)) return;
  float s = target->transform().localScale().x * currentAngle / targetAngle;
  engine::Vec3 scale = current->transform().localScale();
  current->transform().SetLocalScale({s, scale.y, s});
}

}  // namespace game

#pragma once
// Keeps the car in view from above and behind, in world axes (the view never turns). Without a
// target it asks `findTarget` each frame (an event's car appears when the scene root starts).

#include <algorithm>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class FollowCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  std::function<engine::GameObject*()> findTarget;
  engine::Vec3 offset{0.0f, 22.0f, -14.0f};  // m from the car
  float smoothing = 6.0f;                     // 1/s; how fast the camera catches up

  void Start() override { Snap(1.0f); }
  void LateUpdate() override {
    bool found = !target && findTarget;
    Snap(found ? 1.0f : std::clamp(smoothing * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f));
  }

 private:
  void Snap(float k) {
    if (!target && findTarget) target = findTarget();
    engine::GameObject* car = target.get();
    if (!car) return;
    // Where the car is drawn, so the camera glides with it between physics steps.
    const engine::Rigidbody* body = car->GetComponent<engine::Rigidbody>();
    engine::Vec3 want = (body ? body->drawPosition() : car->transform().position()) + offset;
    transform().SetPosition(glm::mix(transform().position(), want, k));
    transform().LookAt(transform().position() - offset);
  }
};

}  // namespace game

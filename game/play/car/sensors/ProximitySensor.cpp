/*
 * Slows time while the car passes a solid object at speed and brings it back afterwards. Trigger
 * entry starts SlowTimeScale; exit, or a stay that has become too slow, starts IncreaseTimeScale.
 * Run keeps a single routine alive, as two would write opposing time scales. After a full pass
 * isInProximity holds until the scale is restored, and invalidProximityBonus keeps a spoiled pass
 * from starting the rise twice.
 */
#include "game/play/car/sensors/ProximitySensor.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/GameStates.h"

namespace game {

void ProximitySensor::SetUpLayers() {
  engine::Layers::SetName(kNearMissLayer, "SolidObject");
  engine::Layers::SetName(kSensorLayer, "ProximitySensor");
  // The layer names are set even without a current world; the collision pairs are left alone then.
  if (!engine::World::CurrentOrNull()) return;
  for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
    // The last argument is true for ignore, so the sensor meets the near-miss layer and no other.
    engine::Physics::IgnoreLayerCollision(kSensorLayer, layer, layer != kNearMissLayer);
  }
}

void ProximitySensor::Awake() { SetUpLayers(); }

void ProximitySensor::Start() {
  invalidProximityBonus = false;
  isInProximity = false;
}

bool ProximitySensor::Running() { return GameStates::currentState == GameStates::RUNNING; }

engine::Vec3 ProximitySensor::Velocity() const {
  engine::Rigidbody* body = GetComponentInParent<engine::Rigidbody>();
  return body ? body->velocity() : engine::Vec3(0.0f);
}

void ProximitySensor::Run(engine::Routine routine) {
  // One at a time: the new one replaces the other.
  StopRoutine(routine_);
  routine_ = StartRoutine(std::move(routine));
}

void ProximitySensor::OnTriggerEnter(engine::Collider& other) {
  if (!Running() || !other.CompareTag("SolidObject")) return;
  if (!(std::fabs(Velocity().x) > minimumXVelocity)) return;
  isInProximity = true;
  invalidProximityBonus = false;
  Run(SlowTimeScale());
}

void ProximitySensor::OnTriggerStay(engine::Collider& other) {
  // A pass that never slowed time has no bonus to spoil.
  if (!Running() || !isInProximity || invalidProximityBonus || !other.CompareTag("SolidObject")) return;
  engine::Vec3 v = Velocity();
  if (std::fabs(v.x) < minimumXVelocity || glm::length(v) < kMinimumSpeed) {
    invalidProximityBonus = true;
    BrimbleDebug::Log("invalid proximity bonus");
    Run(IncreaseTimeScale());
  }
}

void ProximitySensor::OnTriggerExit(engine::Collider& other) {
  if (!Running() || !other.CompareTag("SolidObject")) return;
  if (isInProximity && !invalidProximityBonus) Run(IncreaseTimeScale());
}

engine::Routine ProximitySensor::SlowTimeScale() {
  for (int k = 0;; ++k) {
    // Worked out from k each time instead of subtracted step by step, so rounding errors do not
    // pile up.
    float scale = 1.0f - kSlowStep * static_cast<float>(k);
    if (scale < minimumTimeScale) break;
    if (!Running()) {
      isInProximity = false;
      co_return;
    }
    engine::Time::SetTimeScale(scale);
    co_await engine::NextFrame{};
  }
}

engine::Routine ProximitySensor::IncreaseTimeScale() {
  for (int k = 0;; ++k) {
    if (!Running()) {
      isInProximity = false;
      co_return;
    }
    float scale = minimumTimeScale + kRiseStep * static_cast<float>(k);
    // Losing the x speed ends slow motion at once: a pass spoiled that way jumps straight back to
    // 1, while one spoiled only by low total speed climbs in steps. Writing exactly 1 also drops
    // any overshoot of the last step.
    if (scale > 1.0f || std::fabs(Velocity().x) < minimumXVelocity) {
      engine::Time::SetTimeScale(1.0f);
      isInProximity = false;
      co_return;
    }
    engine::Time::SetTimeScale(scale);
    co_await engine::NextFrame{};
  }
}

}  // namespace game

/*
 * Solves for the impulse that evens out both speeds, then caps it by the clutch position.
 */
#include "game/vehicle/drivetrain/Clutch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace game {

float Clutch::GetDragImpulse(float engine_speed, float drive_speed, float engineInertia, float totalRotationalInertia,
                             float ratio, float wheelImpulse, float engineTorqueImpulse) {
  engine::World* world = engine::World::CurrentOrNull();
  float dt = world ? world->time().fixedDeltaTime : 0.02f;
  // Refers the drive inertia to the engine side: 16 at ratio 4 becomes 1. With engine inertia 1, a
  // difference of 10 and no other impulses, J is 5.
  float Id = totalRotationalInertia / (ratio * ratio);
  speedDiff = engine_speed - drive_speed;
  impulseLimit = clutch_position * maxTorque * dt;
  float J = (Id * engineInertia * speedDiff - (wheelImpulse / ratio) * engineInertia + Id * engineTorqueImpulse) /
            (Id + engineInertia);
  if (!std::isfinite(J)) return 0.0f;
  float limit = std::fabs(impulseLimit);
  return std::clamp(J, -limit, limit);
}

}  // namespace game

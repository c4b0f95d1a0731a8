#pragma once
// What the car's parts need of the car's rigid body: its velocity, whether it is frozen, and a
// torque in the car's own axes. The car body puts one of these next to its rigid body; tests put
// a plain one. Every value handed in must be finite: a non-finite torque is dropped here, so no
// NaN ever reaches the physics.

#include <cmath>

#include "engine/core/Object.h"

namespace game {

class VehicleBody : public engine::Behaviour {
 public:
  virtual engine::Vec3 velocity() const = 0;   // m/s, world axes
  virtual bool isKinematic() const = 0;        // Frozen bodies are moved, not pushed

  // N m about the car's own axes (x right, y up, z forward).
  void AddRelativeTorque(const engine::Vec3& torque) {
    if (std::isfinite(torque.x) && std::isfinite(torque.y) && std::isfinite(torque.z)) ApplyRelativeTorque(torque);
  }

 protected:
  virtual void ApplyRelativeTorque(const engine::Vec3& torque) = 0;
};

}  // namespace game

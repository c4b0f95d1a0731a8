#pragma once
// The clutch between the engine and the gearbox: a friction coupling that carries at most
// `maxTorque` when fully engaged, in proportion to its position.

namespace game {

class Clutch {
 public:
  // The impulse (N m s) that makes both sides turn alike this step, limited by what the clutch
  // can carry. Speeds in rad/s (the drive side already multiplied by the ratio), inertias in
  // kg m^2 (the drive side at the wheels), impulses in N m s.
  float GetDragImpulse(float engine_speed, float drive_speed, float engineInertia, float totalRotationalInertia,
                       float ratio, float wheelImpulse, float engineTorqueImpulse);
  void SetClutchPosition(float value) { clutch_position = value; }
  float GetClutchPosition() const { return clutch_position; }

  float maxTorque = 0.0f;        // N m the clutch can carry when fully engaged
  float speedDiff = 0.0f;        // rad/s, engine minus drive side, last computed
  float clutch_position = 0.0f;  // 0..1: 1 engaged, 0 open
  float impulseLimit = 0.0f;     // N m s, last limit
};

}  // namespace game
